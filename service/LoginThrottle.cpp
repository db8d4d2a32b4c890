#include "LoginThrottle.h"

using std::chrono::milliseconds;

namespace {
milliseconds steadyNow()
{
    return std::chrono::duration_cast<milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// One client, however its address is written (IPv4 inside IPv6 included).
QString clientKey(const QHostAddress& peer)
{
    bool isIpv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4).toString() : peer.toString();
}
} // namespace

LoginThrottle::LoginThrottle(int maxFailures, milliseconds window, Clock clock)
    : m_maxFailures(maxFailures), m_window(window),
      m_clock(clock ? std::move(clock) : Clock(steadyNow))
{}

std::deque<milliseconds>& LoginThrottle::recentFailures(const QHostAddress& peer)
{
    auto& failures = m_failures[clientKey(peer)];
    const milliseconds now = m_clock();
    while (!failures.empty() && now - failures.front() >= m_window)
        failures.pop_front();
    return failures;
}

milliseconds LoginThrottle::waitFor(const QHostAddress& peer)
{
    const auto& failures = recentFailures(peer);
    if (int(failures.size()) < m_maxFailures)
        return milliseconds{0};
    return failures.front() + m_window - m_clock();
}

void LoginThrottle::recordFailure(const QHostAddress& peer)
{
    recentFailures(peer).push_back(m_clock());
}
