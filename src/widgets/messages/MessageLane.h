#pragma once

#include "common/Clock.h"
#include "widgets/messages/Messenger.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// One queue of notices shown one at a time: each for its display time or until dismissed, then
// the next.
class MessageLane : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by Messages")
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(Messenger::Kind kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
public:
    using DisplayTime = std::function<std::chrono::milliseconds(Messenger::Kind)>;

    MessageLane(Clock& clock, DisplayTime displayTime, QObject* parent = nullptr);
    ~MessageLane() override;

    void enqueue(Messenger::Kind kind, const QString& text);
    // The notice shown goes at once ("Ok"); the next one, if any, takes its place.
    Q_INVOKABLE void dismiss();

    bool showing() const { return m_current.has_value(); }
    // Of the notice shown; Error when none is.
    Messenger::Kind kind() const;
    QString text() const;
    // Notices behind the one shown.
    int waiting() const { return int(m_queue.size()); }

signals:
    void currentChanged();

private:
    struct Notice
    {
        Messenger::Kind kind;
        QString text;
    };

    void showNext();

    Clock& m_clock;
    DisplayTime m_displayTime;
    std::deque<Notice> m_queue;
    std::optional<Notice> m_current;
    std::unique_ptr<Clock::Alarm> m_hide;
};
