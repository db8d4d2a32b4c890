#include "MeterFileUpload.h"

#include "json/JsonDecodeError.h"
#include "service/FailureLog.h"
#include "service/MessageSink.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceLink.h"
#include "service/SessionClient.h"

#include <QFile>

MeterFileUpload::MeterFileUpload(ServiceLink& link, SessionClient& session)
    : m_link(link), m_session(session)
{}

QCoro::Task<std::optional<bool>> MeterFileUpload::vBoxUpload(DatenpunktModel datenpunkt,
                                                             QString dataFile)
{
    if (!co_await m_session.checkConnection()) {
        co_return std::nullopt;
    }
    try {
        QFile file(dataFile);
        if (!file.open(QIODevice::ReadOnly)) {
            throw JsonDecodeError("File not readable: " + dataFile.toStdString());
        }
        const QByteArray content = file.readAll();
        // User and password are path segments: characters such as "/" or "?" must not change
        // where the request goes.
        const QByteArray path =
            "/vBox/Upload/" + QUrl::toPercentEncoding(datenpunkt.ftpUser.value_or(QString())) +
            "/" + QUrl::toPercentEncoding(datenpunkt.ftpPass.value_or(QString()));
        const QUrl url = QUrl::fromEncoded(m_link.context().settings.mainUrl.toUtf8() + path);
        const HttpResponse response = co_await m_link.http().postBytes(url, content);
        if (!response.answered()) {
            throw JsonDecodeError(response.error.toStdString());
        }
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        if (ServiceAnswer::accepted(response.status) && answer.success()) {
            m_link.context().messages->showSuccessToast(QStringLiteral("Upload erfolgreich"));
            co_return true;
        }
        m_link.context().messages->showErrorToast(QStringLiteral("Upload Fehlgeschlagen: ") +
                                                  answer.message());
        co_return false;
    } catch (const std::exception& error) {
        logFailure("Exception vBoxUpload! : ", QString::fromUtf8(error.what()), Q_FUNC_INFO);
        co_return std::nullopt;
    }
}
