/*
 * Shows queued notices one at a time. Enqueue appends a notice, and showNext moves the front
 * notice into view and sets an alarm that calls showNext again after that kind's display time.
 * Dismiss skips ahead early.
 */
#include "MessageLane.h"

MessageLane::MessageLane(Clock& clock, DisplayTime displayTime, QObject* parent)
    : QObject(parent), m_clock(clock), m_displayTime(std::move(displayTime))
{}

MessageLane::~MessageLane() = default;

Messenger::Kind MessageLane::kind() const
{
    return m_current ? m_current->kind : Messenger::Kind::Error;
}

QString MessageLane::text() const
{
    return m_current ? m_current->text : QString();
}

void MessageLane::enqueue(Messenger::Kind kind, const QString& text)
{
    m_queue.push_back({kind, text});
    // Only an idle lane starts showing at once; otherwise the notice waits behind the one shown.
    if (!m_current) {
        showNext();
    }
}

void MessageLane::dismiss()
{
    // Dismissing with nothing shown changes nothing and emits no signal.
    if (m_current) {
        showNext();
    }
}

void MessageLane::showNext()
{
    // The replaced notice's alarm is dropped first, so the lane holds at most one alarm.
    m_hide.reset();
    if (m_queue.empty()) {
        m_current.reset();
    } else {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        m_hide = m_clock.callAfter(m_displayTime(m_current->kind), [this] { showNext(); });
    }
    emit currentChanged();
}

#include "moc_MessageLane.cpp"
