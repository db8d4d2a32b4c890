/*
 * Maps each CredentialStore call onto one QtKeychain job for the service name and key, runs it to
 * completion through finish, and turns the job's error code into the interface's results: a
 * missing entry reads as an empty secret and counts as removed.
 */
#include "KeychainCredentialStore.h"

#include <QDebug>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {
// Runs a job and waits for its end without a nested event loop.
QCoro::Task<void> finish(QKeychain::Job& job)
{
    // The job lives on the caller's coroutine frame, so it must not delete itself once finished.
    job.setAutoDelete(false);
    // Some back-ends fail at once, inside start().
    bool finished = false;
    const auto connection =
        QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
    job.start();
    // Without this check, a job that already finished inside start() would leave the wait hanging
    // on a signal that never comes again.
    if (!finished) {
        co_await qCoro(&job, &QKeychain::Job::finished);
    }
    // The lambda holds a reference to the local flag, so the connection is cut before that flag
    // goes out of scope.
    QObject::disconnect(connection);
}
} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, QObject* parent)
    : CredentialStore(parent), m_service(std::move(service))
{}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    co_await finish(job);
    if (job.error() == QKeychain::EntryNotFound) {
        co_return QString();
    }
    if (job.error() != QKeychain::NoError) {
        qWarning().noquote() << "Credential store not readable:" << job.errorString();
        co_return std::nullopt;
    }
    co_return job.textData();
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    co_await finish(job);
    if (job.error() != QKeychain::NoError) {
        qWarning().noquote() << "The password is not remembered: no credential store available ("
                             << job.errorString() << ")";
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    co_await finish(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        qWarning().noquote() << "The remembered password is not removed:" << job.errorString();
        co_return false;
    }
    co_return true;
}

#include "moc_KeychainCredentialStore.cpp"
