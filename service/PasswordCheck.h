#pragma once

#include "WorkLatch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

// A stored credential a login may match.
struct StoredCredential
{
    qint64 userId = 0;
    QString hash; // PasswordHasher's stored form
};

// Checks a password or PIN against stored hashes on worker threads: a hash takes tens of
// milliseconds, and the service must go on answering other requests meanwhile.
class PasswordCheck : public QObject
{
    Q_OBJECT

public:
    // The user whose credential matched, or nothing.
    using Done = std::function<void(std::optional<qint64> userId)>;

    explicit PasswordCheck(QObject* parent = nullptr);
    ~PasswordCheck() override;

    // `done` runs on this object's thread. Without candidates the same work is spent on a
    // stand-in hash, so the time taken does not tell whether a login exists.
    void verify(QString secret, QList<StoredCredential> candidates, Done done);

    // Checks started whose `done` has not run yet.
    int pending() const { return m_pending; }
    // For tests: checks wait at this latch before they hash.
    WorkLatch& latch() { return m_latch; }

private:
    QThreadPool m_pool;
    WorkLatch m_latch;
    int m_pending = 0;
};
