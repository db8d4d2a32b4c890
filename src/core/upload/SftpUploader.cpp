#include "SftpUploader.h"

#include "upload/HostKeyStore.h"
#include "upload/SftpWorker.h"

namespace {
// Runs `call` on the thread of `relay` (this object's thread), after what was posted before.
template <class Call> void post(const std::shared_ptr<QObject>& relay, Call call)
{
    QMetaObject::invokeMethod(relay.get(), std::move(call), Qt::QueuedConnection);
}
} // namespace

SftpUploader::SftpUploader(SftpAccess access, HostKeyStore& hostKeys, QObject* parent)
    : FileTransfer(parent), m_access(std::move(access)), m_hostKeys(hostKeys)
{}

SftpUploader::~SftpUploader()
{
    cancel();
}

void SftpUploader::start(const QString& localPath)
{
    if (m_running) {
        return;
    }
    m_running = true;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    const QString endpoint = m_access.endpoint();
    SftpWorker::Job job{m_access, localPath, m_hostKeys.knownKey(endpoint)};
    // The worker reaches this object only through calls queued to a relay on this thread,
    // which check that the uploader still exists when they run; the relay itself goes with
    // the worker's last reference to it.
    const std::shared_ptr<QObject> relay(new QObject,
                                         [](QObject* object) { object->deleteLater(); });
    const QPointer<SftpUploader> self(this);
    SftpWorker::Callbacks callbacks;
    callbacks.progress = [relay, self](int percent) {
        post(relay, [self, percent] {
            if (self) {
                emit self->progressChanged(percent);
            }
        });
    };
    callbacks.hostKeySeen = [relay, self, endpoint](const QString& fingerprint) {
        post(relay, [self, endpoint, fingerprint] {
            if (self) {
                self->m_hostKeys.remember(endpoint, fingerprint);
            }
        });
    };
    QThread* thread = QThread::create([relay, self, job = std::move(job), cancelled = m_cancelled,
                                       callbacks = std::move(callbacks)]() mutable {
        const TransferOutcome outcome = SftpWorker(std::move(job), cancelled, callbacks).run();
        post(relay, [self, outcome] {
            if (self) {
                self->m_running = false;
                emit self->finished(outcome);
            }
        });
    });
    thread->setObjectName(QStringLiteral("sftp-upload"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void SftpUploader::cancel()
{
    if (m_cancelled) {
        m_cancelled->store(true);
    }
}
