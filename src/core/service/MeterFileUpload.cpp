/*
 * Sends one meter data file to the service's vBox upload path for a data point, streaming it from
 * the device that the injected opener returns. The session connection is checked first. The
 * outcome is then reported through the message sink and returned as true, false or nothing.
 */
#include "MeterFileUpload.h"

#include "common/LogRedaction.h"
#include "service/FailureLog.h"
#include "service/MessageSink.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceLink.h"
#include "service/SessionClient.h"

#include <QDebug>
#include <QIODevice>

MeterFileUpload::MeterFileUpload(ServiceLink& link, SessionClient& session, FileOpener open)
    : m_link(link), m_session(session), m_open(std::move(open))
{}

QCoro::Task<std::optional<bool>> MeterFileUpload::vBoxUpload(DatenpunktModel datenpunkt,
                                                             QString dataFile, Progress progress)
{
    // Without a connection this returns nothing before any file is opened.
    if (!co_await m_session.checkConnection()) {
        co_return std::nullopt;
    }
    MessageSink* messages = m_link.context().messages;
    // Lives in this frame until the request is complete: the request reads from it.
    const std::unique_ptr<QIODevice> file = m_open(dataFile);
    // If the opener gives no device, or a device that is not open, the upload ends with an error
    // toast.
    if (!file || !file->isOpen()) {
        qWarning().noquote() << "Upload: file not readable:"
                             << (file ? file->errorString() : QString());
        messages->showErrorToast(QStringLiteral("Upload fehlgeschlagen: Die Datei lässt sich "
                                                "nicht lesen."));
        co_return std::nullopt;
    }
    // User and password are path segments: characters such as "/" or "?" must not change
    // where the request goes.
    const QByteArray path = "/vBox/Upload/" +
                            QUrl::toPercentEncoding(datenpunkt.ftpUser.value_or(QString())) + "/" +
                            QUrl::toPercentEncoding(datenpunkt.ftpPass.value_or(QString()));
    // Percent-encoding turns a user such as "a/b" into "a%2Fb", so fromEncoded keeps it as a
    // single segment after the main URL.
    const QUrl url = QUrl::fromEncoded(m_link.context().settings.mainUrl.toUtf8() + path);
    const HttpResponse response =
        co_await m_link.http().postStream(url, file.get(), std::move(progress));
    // With no answer at all, the log gets the error with secrets redacted, while the toast shows
    // the error text.
    if (!response.answered()) {
        qWarning().noquote() << "Upload: no answer:" << redactSecrets(response.error);
        messages->showErrorToast(QStringLiteral("Upload fehlgeschlagen: ") + response.error);
        co_return std::nullopt;
    }
    try {
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        // The status and the parsed body must both agree before the upload counts as taken. A
        // refusal shows the service's message.
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            messages->showSuccessToast(QStringLiteral("Upload erfolgreich"));
            co_return true;
        }
        messages->showErrorToast(QStringLiteral("Upload Fehlgeschlagen: ") + answer.message());
        co_return false;
    } catch (const std::exception& error) {
        logFailure("Exception vBoxUpload! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        co_return std::nullopt;
    }
}
