/*
 * Runs each transfer on a new QThread holding an SftpWorker and carries its callbacks back to the
 * owning thread through a relay object. The uploader and the thread share only an atomic cancel
 * flag, which the worker polls. Every queued call checks through a QPointer that the uploader
 * still exists before touching it.
 */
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

SftpUploader::SftpUploader(SftpAccess access, HostKeyStore& hostKeys, QObject* parent,
                           FileOpener open)
    : FileTransfer(parent), m_access(std::move(access)), m_hostKeys(hostKeys),
      m_open(std::move(open))
{}

SftpUploader::~SftpUploader()
{
    cancel();
}

void SftpUploader::start(const QString& address, const QString& name)
{
    // A second start while one is running is ignored. m_running is cleared only by the queued
    // finish call.
    if (m_running) {
        return;
    }
    m_running = true;
    setOutcomeText(QString());
    // Each transfer gets a fresh flag. A thread still ending from an earlier start keeps its own
    // flag, and setting that one cannot stop the new transfer.
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    const QString endpoint = m_access.endpoint();
    // The recorded key is read here on this thread before the worker starts. The worker reaches
    // the store only through the queued hostKeyTrusted call.
    const std::optional<HostKey> known = m_hostKeys.knownKey(endpoint);
    SftpWorker::Job job{m_access, address, name, known, m_open};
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
    callbacks.hostKeyTrusted = [relay, self, endpoint](const HostKey& key) {
        post(relay, [self, endpoint, key] {
            if (self) {
                self->m_hostKeys.remember(endpoint, key);
            }
        });
    };
    QThread* thread =
        QThread::create([relay, self, endpoint, known, job = std::move(job),
                         cancelled = m_cancelled, callbacks = std::move(callbacks)]() mutable {
            SftpWorker worker(std::move(job), cancelled, callbacks);
            const TransferOutcome outcome = worker.run();
            const QString text =
                transferOutcomeMessage(outcome, endpoint, known.value_or(HostKey()).fingerprint,
                                       worker.offeredKey().value_or(HostKey()).fingerprint);
            post(relay, [self, outcome, text] {
                if (self) {
                    self->m_running = false;
                    self->setOutcomeText(text);
                    emit self->finished(outcome);
                }
            });
        });
    thread->setObjectName(QStringLiteral("sftp-upload"));
    // The thread object deletes itself once its function has returned, so nothing here keeps or
    // joins it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void SftpUploader::cancel()
{
    if (m_cancelled) {
        // Before any start there is no flag, and cancel does nothing.
        m_cancelled->store(true);
    }
}

#include "moc_SftpUploader.cpp"
