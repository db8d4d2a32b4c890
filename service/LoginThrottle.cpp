/*
 * Counts failed logins per key within a sliding window on a monotonic clock. Each key holds a
 * deque of failure times, oldest first. recentFailures prunes it before every read or write,
 * waitFor derives the remaining wait from the oldest failure, and withdraw removes one recorded
 * attempt. Keys idle for a whole window are swept once the table grows large.
 */
#include "LoginThrottle.h"

#include <algorithm>

using std::chrono::milliseconds;

namespace {
// Keys tried once are forgotten when this many have gathered, so guessing many login names
// does not grow the table without end.
constexpr qsizetype sweepAbove = 10000;

milliseconds steadyNow()
{
    return std::chrono::duration_cast<milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}
} // namespace

LoginThrottle::LoginThrottle(int maxFailures, milliseconds window, Clock clock)
    : m_maxFailures(maxFailures), m_window(window),
      m_clock(clock ? std::move(clock) : Clock(steadyNow))
{}

QString LoginThrottle::addressKey(const QHostAddress& peer)
{
    bool isIpv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4).toString() : peer.toString();
}

QString LoginThrottle::loginKey(const QString& login)
{
    return login.trimmed().toLower();
}

std::deque<milliseconds>& LoginThrottle::recentFailures(const QString& key)
{
    // operator[] creates an empty deque for a new key, which forgetIdleKeys later removes.
    auto& failures = m_failures[key];
    const milliseconds now = m_clock();
    // Times are pushed at the back from a monotonic clock, so the deque stays sorted and expired
    // entries are all at the front.
    while (!failures.empty() && now - failures.front() >= m_window)
        failures.pop_front();
    return failures;
}

milliseconds LoginThrottle::waitFor(const QString& key)
{
    const auto& failures = recentFailures(key);
    if (int(failures.size()) < m_maxFailures)
        return milliseconds{0};
    // With 5 allowed and a 60 s window, if the oldest of 5 failures was at 10 s and it is now 40
    // s, the wait is 30 s.
    return failures.front() + m_window - m_clock();
}

LoginThrottle::Attempt LoginThrottle::recordFailure(const QString& key)
{
    if (m_failures.size() > sweepAbove)
        forgetIdleKeys();
    const milliseconds now = m_clock();
    recentFailures(key).push_back(now);
    return now;
}

void LoginThrottle::withdraw(const QString& key, Attempt attempt)
{
    auto& failures = recentFailures(key);
    // Two attempts in the same millisecond share one value, and only one of them is removed. An
    // attempt that has already expired is simply not found.
    const auto it = std::find(failures.begin(), failures.end(), attempt);
    if (it != failures.end())
        failures.erase(it);
}

void LoginThrottle::forgetIdleKeys()
{
    const milliseconds now = m_clock();
    for (auto it = m_failures.begin(); it != m_failures.end();) {
        // back() is the newest failure; if even that one is a window old, the key has no failure
        // left to count.
        if (it->empty() || now - it->back() >= m_window)
            it = m_failures.erase(it);
        else
            ++it;
    }
}
