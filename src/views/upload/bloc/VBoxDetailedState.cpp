/*
 * Drives the page that uploads a meter data file to one data point. The constructor starts loading
 * the data point for the guid; once it arrives, the file chosen in the shared FileCubit is checked
 * against the data point's filter. On mobile the file goes over SFTP through a FileTransfer whose
 * signals feed the upload state; on desktop it goes through the repository. The coroutines hold a
 * QPointer to the page and stop if it is destroyed while they wait.
 */
#include "VBoxDetailedState.h"

#include "service/MessageSink.h"
#include "service/Repository.h"
#include "upload/FileCompatibility.h"
#include "upload/FileTransfer.h"
#include "views/upload/bloc/FileCubit.h"
#include "views/upload/bloc/FileKind.h"

#include <QDebug>

namespace {
// Parameters are taken by value, so the coroutine frame keeps its own factory and guid while it
// waits.
QCoro::Task<std::optional<DatenpunktResponse>> fetchDataPoints(RepositoryFactory repositories,
                                                               QString guid)
{
    const auto repository = repositories();
    co_return co_await repository->getDatenpunkt(std::move(guid));
}
} // namespace

VBoxDetailedState::VBoxDetailedState(Services services, QString guid, const QVariantMap& property,
                                     QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_lsNr(property.value(QStringLiteral("nr")).toString()),
      m_strasse(property.value(QStringLiteral("strasse")).toString()),
      m_plzOrt(property.value(QStringLiteral("plz")).toString() + QLatin1Char(' ') +
               property.value(QStringLiteral("ort")).toString())
{
    // Without an injected loader the repository is asked; the lambda copies the factory and holds
    // no pointer to this page.
    if (!m_services.dataPoints) {
        m_services.dataPoints = [repositories = m_services.repositories](QString id) {
            return fetchDataPoints(repositories, std::move(id));
        };
    }
    if (m_services.files) {
        connect(m_services.files, &FileCubit::stateChanged, this,
                &VBoxDetailedState::onFileChanged);
    }
    loadDataPoint(std::move(guid));
}

QCoro::Task<> VBoxDetailedState::loadDataPoint(QString guid)
{
    // The page may be destroyed while the loader waits; self is then null, and nothing after the
    // await touches members.
    const QPointer<VBoxDetailedState> self(this);
    const DataPointLoader loader = m_services.dataPoints;
    const std::optional<DatenpunktResponse> answer = co_await loader(std::move(guid));
    // Without a data point the page keeps loading; the user leaves it with the back button.
    if (!self || !answer || answer->dp.empty()) {
        co_return;
    }
    // Only the first data point in the answer is used.
    m_datenpunkt = answer->dp.front();
    // A transfer is built only on mobile, with a transfer factory and SFTP access in the data
    // point; otherwise upload() on mobile returns without sending.
    if (m_services.platform.isMobile && m_services.transfers) {
        if (const auto access = SftpAccess::fromDatenpunkt(*m_datenpunkt)) {
            m_transfer = m_services.transfers(*access, this);
            connect(m_transfer, &FileTransfer::progressChanged, this,
                    &VBoxDetailedState::onProgress);
            connect(m_transfer, &FileTransfer::finished, this,
                    &VBoxDetailedState::onTransferFinished);
        } else {
            qWarning().noquote() << "Data point" << m_datenpunkt->ident.value_or(QString())
                                 << "names no SFTP server";
        }
    }
    emit dataPointChanged();
    // A file chosen before the data point arrived could not be checked against its filter, so it
    // is checked now.
    onFileChanged();
}

QString VBoxDetailedState::adapter() const
{
    return m_datenpunkt ? m_datenpunkt->adapter.value_or(QString()) : QString();
}

QString VBoxDetailedState::fileName() const
{
    return m_services.files ? m_services.files->fileName() : QString();
}

QString VBoxDetailedState::extension() const
{
    return FileCompatibility::extensionOf(fileName());
}

QString VBoxDetailedState::fileKind() const
{
    return FileKind::of(extension());
}

QString VBoxDetailedState::statusText() const
{
    if (m_compatible || !m_datenpunkt) {
        return {};
    }
    return FileCompatibility::mismatchText(extension(), m_datenpunkt->filter.value_or(QString()));
}

void VBoxDetailedState::onFileChanged()
{
    // Once the file fits, the flag stays for the page's life.
    if (m_datenpunkt &&
        FileCompatibility::fits(extension(), m_datenpunkt->filter.value_or(QString()))) {
        m_compatible = true;
    }
    emit fileChanged();
}

void VBoxDetailedState::upload()
{
    const QString path = m_services.files ? m_services.files->filePath() : QString();
    // A second tap while uploading, or before the data point is loaded, does nothing.
    if (path.isEmpty() || m_uploading || !m_datenpunkt) {
        return;
    }
    // Reset so that a 100 reported by an earlier transfer does not count for this one.
    m_reachedHundred = false;
    if (m_services.platform.isMobile) {
        if (!m_transfer) {
            return;
        }
        setUploading(true, 0);
        m_transfer->start(path, fileName());
    } else if (m_services.platform.isDesktop) {
        uploadThroughService(path);
    }
}

QCoro::Task<> VBoxDetailedState::uploadThroughService(QString path)
{
    const QPointer<VBoxDetailedState> self(this);
    const auto repository = m_services.repositories();
    // Copied before the await, because m_datenpunkt may be gone afterwards.
    const DatenpunktModel datenpunkt = *m_datenpunkt;
    setUploading(true, 0);
    // As on the SFTP path, 100 only once the service has taken the file.
    const auto progress = [self](qint64 sent, qint64 total) {
        if (self && total > 0) {
            // Capped at 99: 250 of 1000 bytes gives 25, and 1000 of 1000 gives 99. A total of 0 is
            // skipped, which avoids dividing by zero.
            self->setUploading(true, int(std::min<qint64>(99, sent * 100 / total)));
        }
    };
    // The service's answer is told by its own toast.
    const std::optional<bool> uploaded =
        co_await repository->vBoxUpload(datenpunkt, path, progress);
    if (!self) {
        co_return;
    }
    // Ends the upload state even when the service failed; -1 is the progress while no upload runs.
    setUploading(false, -1);
    if (uploaded.value_or(false)) {
        emit uploadSucceeded();
    }
}

void VBoxDetailedState::onProgress(int percent)
{
    qInfo().noquote() << "Upload progress:" << percent;
    if (percent == 100) {
        m_reachedHundred = true;
    }
    setUploading(true, percent);
}

void VBoxDetailedState::onTransferFinished(TransferOutcome outcome)
{
    setUploading(false, -1);
    const QString message = m_transfer ? m_transfer->outcomeText() : QString();
    if (!message.isEmpty() && m_services.messages) {
        m_services.messages->showErrorToast(message);
    }
    // Success needs both a reported 100 and the Uploaded outcome.
    if (m_reachedHundred && outcome == TransferOutcome::Uploaded) {
        emit uploadSucceeded();
    }
}

void VBoxDetailedState::cancelUpload()
{
    if (m_transfer) {
        m_transfer->cancel();
    }
}

void VBoxDetailedState::confirmSuccess()
{
    if (m_services.files) {
        m_services.files->sendFileData(QString(), QString(), false);
    }
}

void VBoxDetailedState::setUploading(bool uploading, int progress)
{
    // Repeated values emit nothing, so a transfer that reports the same percent twice redraws
    // once.
    if (m_uploading == uploading && m_progress == progress) {
        return;
    }
    m_uploading = uploading;
    m_progress = progress;
    emit uploadChanged();
}

#include "moc_VBoxDetailedState.cpp"
