#include "ServiceHttp.h"

#include "common/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

ServiceHttp::ServiceHttp(QNetworkAccessManager& network, const ServiceSettings& settings,
                         Clock& clock)
    : m_network(network), m_transferTimeoutMs(settings.transferTimeoutMs),
      m_maxAnswerBytes(settings.maxAnswerBytes), m_requestDeadlineMs(settings.requestDeadlineMs),
      m_clock(clock)
{}

QNetworkRequest ServiceHttp::request(const QUrl& url) const
{
    QNetworkRequest request(url);
    // Inactivity: restarts with every byte that arrives.
    request.setTransferTimeout(m_transferTimeoutMs);
    return request;
}

QCoro::Task<HttpResponse> ServiceHttp::finish(QNetworkReply* rawReply)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        rawReply, [](QNetworkReply* r) { r->deleteLater(); });
    // Why the reply was aborted; shared with the handlers, which may outlive this frame.
    const auto refusal = std::make_shared<QString>();
    // The reply may be destroyed with its network manager before the deadline passes.
    const auto refuse = [refusal, r = QPointer<QNetworkReply>(reply.get())](const QString& why) {
        if (refusal->isEmpty() && r) {
            *refusal = why;
            r->abort();
        }
    };
    const qint64 limit = m_maxAnswerBytes;
    const QString tooLong = QStringLiteral("The answer is longer than %1 bytes").arg(limit);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(),
                     [=, r = reply.get()] {
                         const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
                         if (length.isValid() && length.toLongLong() > limit) {
                             refuse(tooLong);
                         }
                     });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [=](qint64 received, qint64) {
                         if (received > limit) {
                             refuse(tooLong);
                         }
                     });
    const QString late = QStringLiteral("No complete answer within %1 ms").arg(m_requestDeadlineMs);
    const auto deadline = m_clock.callAfter(std::chrono::milliseconds(m_requestDeadlineMs),
                                            [refuse, late] { refuse(late); });
    if (!reply->isFinished()) {
        co_await reply.get();
    }
    HttpResponse response;
    if (!refusal->isEmpty()) {
        response.error = *refusal;
        co_return response;
    }
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Closed when the application aborted it on its way out.
    if (reply->isOpen()) {
        response.body = reply->readAll();
    }
    if (reply->error() != QNetworkReply::NoError) {
        response.error = reply->errorString();
    }
    co_return response;
}

QCoro::Task<HttpResponse> ServiceHttp::postJson(QUrl url, nlohmann::ordered_json body)
{
    QNetworkRequest json = request(url);
    json.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    co_return co_await finish(m_network.post(json, QByteArray::fromStdString(body.dump())));
}

QCoro::Task<HttpResponse> ServiceHttp::get(QUrl url)
{
    co_return co_await finish(m_network.get(request(url)));
}

QCoro::Task<HttpResponse> ServiceHttp::postBytes(QUrl url, QByteArray body)
{
    QNetworkRequest bytes = request(url);
    bytes.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    co_return co_await finish(m_network.post(bytes, body));
}
