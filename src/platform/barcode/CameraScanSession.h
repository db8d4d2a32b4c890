#pragma once

#include "platform/barcode/BarcodeScanner.h"
#include "platform/barcode/VideoFrameDecoder.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One camera scan as the camera page shows it: while active, the page runs the camera into a
// video sink handed here, whose frames are decoded off the GUI thread. It ends with the first
// code found or the user's cancel.
class CameraScanSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the camera scanner")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY activeChanged)
    Q_PROPERTY(bool torchSwitch READ torchSwitch NOTIFY activeChanged)
    Q_PROPERTY(QString scanLineColor READ scanLineColor NOTIFY activeChanged)
public:
    explicit CameraScanSession(QObject* parent = nullptr);

    bool active() const { return m_active; }
    QString cancelLabel() const { return m_request.cancelLabel; }
    bool torchSwitch() const { return m_request.torchSwitch; }
    QString scanLineColor() const;
    VideoFrameDecoder& decoder() { return m_decoder; }

    // False when a scan is already shown.
    bool begin(const BarcodeScanner::Request& request);
    // The page's video output; the sink is a QVideoSink.
    Q_INVOKABLE void attachSink(QObject* videoSink);
    Q_INVOKABLE void cancel();

signals:
    void activeChanged();
    // The code, or nothing when the user cancelled.
    void finished(const std::optional<QString>& code);

private:
    void end(const std::optional<QString>& code);

    bool m_active = false;
    BarcodeScanner::Request m_request;
    VideoFrameDecoder m_decoder;
};
