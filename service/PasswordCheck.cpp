/*
 * Verifies secrets against stored hashes on its own thread pool and reports the matching user id
 * through the Done callback on this object's thread. m_pending counts checks that have been
 * started but not yet reported. The destructor releases the latch first and then waits for the
 * pool, so queued checks can finish.
 */
#include "PasswordCheck.h"

#include "PasswordHasher.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// The stored form of a secret nobody knows, with the rounds of the real hashes.
const QString standIn =
    QStringLiteral("pbkdf2-sha256$20000$6f1c2d9a8b7e4f30a5c1d2e3f4a5b6c7$"
                   "3a1f0c9e8d7b6a5f4e3d2c1b0a9f8e7d6c5b4a3f2e1d0c9b8a7f6e5d4c3b2a10");
} // namespace

PasswordCheck::PasswordCheck(QObject* parent) : QObject(parent)
{
    // At least two threads, even where Qt reports a single core.
    m_pool.setMaxThreadCount(qMax(2, QThread::idealThreadCount()));
}

PasswordCheck::~PasswordCheck()
{
    m_latch.release();
    m_pool.waitForDone();
}

void PasswordCheck::verify(QString secret, QList<StoredCredential> candidates, Done done)
{
    WorkLatch* latch = &m_latch;
    ++m_pending;
    QtConcurrent::run(&m_pool,
                      [latch, secret = std::move(secret),
                       candidates = std::move(candidates)]() -> std::optional<qint64> {
                          latch->pass();
                          if (candidates.isEmpty()) {
                              // With no candidate the secret is still hashed once against the
                              // fixed stored form, so the answer takes about as long as for a
                              // login that exists.
                              PasswordHasher::verify(secret, standIn);
                              return std::nullopt;
                          }
                          // The first candidate whose hash matches gives the user id; the rest are
                          // not checked.
                          for (const StoredCredential& stored : candidates) {
                              if (PasswordHasher::verify(secret, stored.hash))
                                  return stored.userId;
                          }
                          return std::nullopt;
                      })
        .then(this, [this, done = std::move(done)](std::optional<qint64> userId) {
            --m_pending;
            done(userId);
        });
}
