#include "InProcessNotifications.h"

#include <algorithm>

namespace {
// QTimer takes an int of milliseconds, less than a month; a far reminder is reached in steps,
// which also catches up after the machine slept or its clock was set.
constexpr qint64 longestWaitMs = 60 * 60 * 1000;

NotificationOutcome notInitialised()
{
    return QStringLiteral("Notifications are not initialised");
}
} // namespace

InProcessNotifications::InProcessNotifications(QObject* parent) : LocalNotifications(parent)
{
    m_timer.setSingleShot(true);
    // A coarse timer may be minutes late at an hour's wait.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &InProcessNotifications::deliverDue);
}

QCoro::Task<NotificationOutcome> InProcessNotifications::initialize(NotificationInitSettings)
{
    // The window shows what arrives, so there is nothing to ask for.
    m_initialized = true;
    co_return std::nullopt;
}

bool InProcessNotifications::isInitialized() const
{
    return m_initialized;
}

QCoro::Task<NotificationOutcome> InProcessNotifications::show(Notification notification)
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    present(notification);
    co_return std::nullopt;
}

QCoro::Task<NotificationOutcome> InProcessNotifications::zonedSchedule(Notification notification,
                                                                       QDateTime at,
                                                                       ScheduleOptions options)
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    if (!at.isValid()) {
        co_return QStringLiteral("Invalid notification time");
    }
    const int id = notification.id;
    m_pending[id] = Scheduled{std::move(notification), at, options, at.date().day()};
    armTimer();
    co_return std::nullopt;
}

QCoro::Task<NotificationOutcome> InProcessNotifications::cancelAll()
{
    if (!m_initialized) {
        co_return notInitialised();
    }
    m_pending.clear();
    m_timer.stop();
    if (!m_shown.isEmpty()) {
        m_shown.clear();
        emit notificationsCleared();
    }
    co_return std::nullopt;
}

const InProcessNotifications::Scheduled* InProcessNotifications::scheduled(int id) const
{
    const auto found = m_pending.find(id);
    return found == m_pending.end() ? nullptr : &found->second;
}

void InProcessNotifications::activate(int id)
{
    const auto shown = std::find_if(m_shown.cbegin(), m_shown.cend(),
                                    [id](const Notification& n) { return n.id == id; });
    if (shown != m_shown.cend()) {
        emit notificationTapped(shown->payload);
    }
}

QDateTime InProcessNotifications::followingMonth(const Scheduled& scheduled)
{
    const QDate month = QDate(scheduled.due.date().year(), scheduled.due.date().month(), 1);
    const QDate next = month.addMonths(1);
    const int day = std::min(scheduled.dayOfMonth, next.daysInMonth());
    // Built from the wall-clock time, so a change of summer time keeps the hour.
    return QDateTime(QDate(next.year(), next.month(), day), scheduled.due.time(),
                     scheduled.due.timeZone());
}

void InProcessNotifications::present(const Notification& notification)
{
    m_shown.removeIf([&](const Notification& n) { return n.id == notification.id; });
    m_shown << notification;
    emit notificationShown(notification.id, notification.title, notification.body);
}

void InProcessNotifications::deliverDue()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<Notification> due;
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        Scheduled& pending = entry->second;
        if (pending.due > now) {
            ++entry;
            continue;
        }
        due << pending.notification;
        if (pending.options.repeat == RepeatMatch::DayOfMonthAndTime) {
            // Months missed while the application was closed are not made up for.
            while (pending.due <= now) {
                pending.due = followingMonth(pending);
            }
            ++entry;
        } else {
            entry = m_pending.erase(entry);
        }
    }
    armTimer();
    // Presented last: a listener may schedule or cancel in turn.
    for (const Notification& notification : std::as_const(due)) {
        present(notification);
    }
}

void InProcessNotifications::armTimer()
{
    if (m_pending.empty()) {
        m_timer.stop();
        return;
    }
    const auto earliest =
        std::min_element(m_pending.cbegin(), m_pending.cend(),
                         [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
    const qint64 wait = QDateTime::currentDateTimeUtc().msecsTo(earliest->second.due);
    m_timer.start(int(std::clamp<qint64>(wait, 0, longestWaitMs)));
}

#include "moc_InProcessNotifications.cpp"
