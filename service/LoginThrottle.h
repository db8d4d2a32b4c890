#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>

// Slows down guessing of PINs: a five-character PIN is found by trying, unless the failures
// of one client are limited. From `maxFailures` failed PIN logins of one peer address within
// `window`, its PIN logins are refused until the oldest of them is `window` old.
class LoginThrottle
{
public:
    using Clock = std::function<std::chrono::milliseconds()>;

    // The clock is monotonic; by default the process's steady clock.
    explicit LoginThrottle(int maxFailures = 5,
                           std::chrono::milliseconds window = std::chrono::minutes(1),
                           Clock clock = {});

    // How long the peer must still wait before its next PIN login; zero when it may try now.
    std::chrono::milliseconds waitFor(const QHostAddress& peer);
    void recordFailure(const QHostAddress& peer);

private:
    std::deque<std::chrono::milliseconds>& recentFailures(const QHostAddress& peer);

    int m_maxFailures;
    std::chrono::milliseconds m_window;
    Clock m_clock;
    QHash<QString, std::deque<std::chrono::milliseconds>> m_failures;
};
