#include "SftpUploader.h"

#include "upload/HostKeyStore.h"
#include "upload/SftpWorker.h"

SftpUploader::SftpUploader(SftpAccess access, HostKeyStore& hostKeys, QObject* parent)
    : FileTransfer(parent), m_access(std::move(access)), m_hostKeys(hostKeys)
{}

SftpUploader::~SftpUploader()
{
    if (m_thread) {
        m_cancelled->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

void SftpUploader::start(const QString& localPath)
{
    if (m_thread) {
        return;
    }
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    const QString endpoint = m_access.endpoint();
    SftpWorker::Job job{m_access, localPath, m_hostKeys.knownKey(endpoint)};
    // Calls from the worker are queued to this object; once it is gone they are dropped.
    SftpWorker::Callbacks callbacks;
    callbacks.progress = [this](int percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { emit progressChanged(percent); }, Qt::QueuedConnection);
    };
    callbacks.hostKeySeen = [this, endpoint](const QString& fingerprint) {
        QMetaObject::invokeMethod(
            this, [this, endpoint, fingerprint] { m_hostKeys.remember(endpoint, fingerprint); },
            Qt::QueuedConnection);
    };
    m_thread = QThread::create([this, job = std::move(job), cancelled = m_cancelled,
                                callbacks = std::move(callbacks)]() mutable {
        const TransferOutcome outcome = SftpWorker(std::move(job), cancelled, callbacks).run();
        QMetaObject::invokeMethod(
            this, [this, outcome] { onThreadDone(outcome); }, Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("sftp-upload"));
    m_thread->start();
}

void SftpUploader::cancel()
{
    if (m_cancelled) {
        m_cancelled->store(true);
    }
}

void SftpUploader::onThreadDone(TransferOutcome outcome)
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished(outcome);
}
