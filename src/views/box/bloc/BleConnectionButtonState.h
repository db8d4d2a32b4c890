#pragma once

#include "box/SerialJobQueue.h"
#include "system/BleCentral.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The connection button of the box screens' app bars, following the device's state:
// "Trennen" while connected, "Verbinden" while disconnected (connect, then the larger MTU,
// through the button's own queue), the state's name while it changes.
class BleConnectionButtonState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BoxScreens")
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString iconName READ iconName NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
public:
    BleConnectionButtonState(BleCentral* central, QString deviceId, QObject* parent = nullptr);

    BleCentral::DeviceState deviceState() const { return m_state; }
    QString label() const;
    QString iconName() const;
    QColor color() const;
    bool enabled() const;

    Q_INVOKABLE void activate();

signals:
    void changed();

private:
    QPointer<BleCentral> m_central;
    QString m_deviceId;
    BleCentral::DeviceState m_state = BleCentral::DeviceState::Connecting;
    SerialJobQueue m_queue;
};
