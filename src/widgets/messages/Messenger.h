#pragma once

#include "common/Clock.h"
#include "service/MessageSink.h"

#include <QObject>
#include <QString>

#include <chrono>

class MessageLane;
Q_MOC_INCLUDE("widgets/messages/MessageLane.h")

// The one application-wide message area. It keeps the queues and display times; the root
// screen only draws what the lanes show. On the desktop every notice waits its turn in one
// queue of snack bars; on phones the toasts and the attention bar have a queue each, so a
// ten-second attention bar never holds back an "Offline" toast.
class Messenger : public QObject, public MessageSink
{
    Q_OBJECT
    // The lane of short notices, and the lane of the attention bar; one and the same lane on
    // the desktop.
    Q_PROPERTY(MessageLane* toasts READ toasts CONSTANT)
    Q_PROPERTY(MessageLane* bars READ bars CONSTANT)
public:
    enum class Kind { Error, OfflineTop, Success, Info, Attention };
    Q_ENUM(Kind)
    enum class Layout { SnackBars, ToastsAndBar };

    // The layout the platform uses, on the real clock.
    explicit Messenger(QObject* parent = nullptr);
    // `clock` must outlive the messenger.
    Messenger(Layout layout, Clock& clock, QObject* parent = nullptr);

    static std::chrono::milliseconds displayTime(Layout layout, Kind kind);

    MessageLane* toasts() const { return m_toasts; }
    MessageLane* bars() const { return m_bars; }

    void show(Kind kind, const QString& text);
    // For screens.
    Q_INVOKABLE void showError(const QString& text) { show(Kind::Error, text); }
    Q_INVOKABLE void showSuccess(const QString& text) { show(Kind::Success, text); }
    Q_INVOKABLE void showInfo(const QString& text) { show(Kind::Info, text); }
    Q_INVOKABLE void showAttention(const QString& text) override { show(Kind::Attention, text); }

    // For the service client.
    void showErrorToast(const QString& text) override { show(Kind::Error, text); }
    void showSuccessToast(const QString& text) override { show(Kind::Success, text); }
    void showInfoToast(const QString& text) override { show(Kind::Info, text); }
    void showOfflineToast() override { show(Kind::OfflineTop, QStringLiteral("Offline")); }

signals:
    // Every notice as it is posted, before it waits in its lane.
    void messageRequested(Messenger::Kind kind, const QString& text);

private:
    MessageLane* m_toasts;
    MessageLane* m_bars;
};
