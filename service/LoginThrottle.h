#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>

// Slows down guessing: a five-character PIN, or the password of a known login name, is found
// by trying unless the failures are limited. From `maxFailures` failed logins of one key (a
// peer address for PINs, a login name for passwords) within `window`, its logins are refused
// until the oldest of them is `window` old.
class LoginThrottle
{
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    using Attempt = std::chrono::milliseconds;

    // The clock is monotonic; by default the process's steady clock.
    explicit LoginThrottle(int maxFailures = 5,
                           std::chrono::milliseconds window = std::chrono::minutes(1),
                           Clock clock = {});

    // One client, however its address is written (IPv4 inside IPv6 included).
    static QString addressKey(const QHostAddress& peer);
    // One login name, in any letter case.
    static QString loginKey(const QString& login);

    // How long the key must still wait before its next login; zero when it may try now.
    std::chrono::milliseconds waitFor(const QString& key);
    // Counts an attempt as failed. Checks run on a worker thread, so an attempt is counted
    // when it starts: attempts sent at once cannot all pass before the first has failed.
    Attempt recordFailure(const QString& key);
    // The attempt succeeded after all.
    void withdraw(const QString& key, Attempt attempt);

private:
    std::deque<std::chrono::milliseconds>& recentFailures(const QString& key);
    void forgetIdleKeys();

    int m_maxFailures;
    std::chrono::milliseconds m_window;
    Clock m_clock;
    QHash<QString, std::deque<std::chrono::milliseconds>> m_failures;
};
