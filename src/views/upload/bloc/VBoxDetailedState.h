#pragma once

#include "platform/Platform.h"
#include "records/DatenpunktModel.h"
#include "records/DatenpunktResponse.h"
#include "service/RepositoryFactory.h"
#include "upload/FileTransfer.h"
#include "upload/SftpAccess.h"
#include "upload/TransferOutcome.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class FileCubit;
class MessageSink;

// Page 2 of the upload: the property's data point, whether the chosen file fits it, and the
// upload itself, by SFTP on phones and through the service on the desktop. The success dialog
// is shown on `uploadSucceeded`, and only when the transfer reported 100 %.
class VBoxDetailedState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by UploadScreens")
    Q_PROPERTY(bool loading READ loading NOTIFY dataPointChanged)
    Q_PROPERTY(QString lsNr READ lsNr CONSTANT)
    Q_PROPERTY(QString strasse READ strasse CONSTANT)
    Q_PROPERTY(QString plzOrt READ plzOrt CONSTANT)
    Q_PROPERTY(QString adapter READ adapter NOTIFY dataPointChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileChanged)
    Q_PROPERTY(QString fileKind READ fileKind NOTIFY fileChanged)
    Q_PROPERTY(bool compatible READ compatible NOTIFY fileChanged)
    // The mismatch of file and filter, "" while compatible.
    Q_PROPERTY(QString statusText READ statusText NOTIFY fileChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploadChanged)
    // Percent of the running upload (SFTP or through the service); -1 while none runs.
    Q_PROPERTY(int progress READ progress NOTIFY uploadChanged)
    Q_PROPERTY(bool cancellable READ cancellable NOTIFY uploadChanged)
public:
    using DataPointLoader =
        std::function<QCoro::Task<std::optional<DatenpunktResponse>>(QString guid)>;
    using TransferFactory = std::function<FileTransfer*(const SftpAccess&, QObject* parent)>;

    struct Services
    {
        RepositoryFactory repositories;
        FileCubit* files = nullptr;
        MessageSink* messages = nullptr;
        PlatformFlags platform;
        // The data points of a property GUID; by default the service's answer.
        DataPointLoader dataPoints;
        // The SFTP transfer to a data point (phones).
        TransferFactory transfers;
    };

    // property: the row values of the chosen property ("nr", "strasse", "plz", "ort").
    VBoxDetailedState(Services services, QString guid, const QVariantMap& property,
                      QObject* parent = nullptr);

    bool loading() const { return !m_datenpunkt.has_value(); }
    QString lsNr() const { return m_lsNr; }
    QString strasse() const { return m_strasse; }
    QString plzOrt() const { return m_plzOrt; }
    QString adapter() const;
    QString fileName() const;
    QString fileKind() const;
    bool compatible() const { return m_compatible; }
    QString statusText() const;
    bool uploading() const { return m_uploading; }
    int progress() const { return m_progress; }
    bool cancellable() const { return m_uploading && m_transfer; }
    const std::optional<DatenpunktModel>& datenpunkt() const { return m_datenpunkt; }

    // "Datei jetzt hochladen": sends the chosen file; ignored while an upload runs.
    Q_INVOKABLE void upload();
    // Stops a running SFTP transfer; what reached the server is removed.
    Q_INVOKABLE void cancelUpload();
    // "Ok" of the success dialog: no file is chosen any more.
    Q_INVOKABLE void confirmSuccess();

signals:
    void dataPointChanged();
    void fileChanged();
    void uploadChanged();
    void uploadSucceeded();

private:
    QCoro::Task<> loadDataPoint(QString guid);
    QCoro::Task<> uploadThroughService(QString path);
    void onFileChanged();
    void onProgress(int percent);
    void onTransferFinished(TransferOutcome outcome);
    void setUploading(bool uploading, int progress);
    QString extension() const;

    Services m_services;
    QString m_lsNr;
    QString m_strasse;
    QString m_plzOrt;
    std::optional<DatenpunktModel> m_datenpunkt;
    QPointer<FileTransfer> m_transfer;
    bool m_compatible = false;
    bool m_uploading = false;
    bool m_reachedHundred = false;
    int m_progress = -1;
};
