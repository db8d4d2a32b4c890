/*
 * Sends JSON, GET and raw-byte requests through one shared network manager and turns each reply
 * into an HttpResponse. request() builds every request and sets the transfer time-out. finish()
 * waits for the reply, copies status, body and any error text, and schedules the reply's deletion.
 */
#include "ServiceHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {
QCoro::Task<HttpResponse> finish(QNetworkReply* rawReply)
{
    // Whichever way the coroutine ends, the reply is released with deleteLater rather than deleted
    // directly.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        rawReply, [](QNetworkReply* r) { r->deleteLater(); });
    if (!reply->isFinished()) {
        co_await reply.get();
    }
    HttpResponse response;
    // Without a status attribute, toInt gives 0, the not-answered marker. An HTTP error such as
    // 404 still has a status, so it counts as answered and keeps both its body and its error text.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        response.error = reply->errorString();
    }
    co_return response;
}
} // namespace

ServiceHttp::ServiceHttp(QNetworkAccessManager& network, int transferTimeoutMs)
    : m_network(network), m_transferTimeoutMs(transferTimeoutMs)
{}

QNetworkRequest ServiceHttp::request(const QUrl& url) const
{
    QNetworkRequest request(url);
    // Applied to every request built here, so a stalled transfer ends as an error with no status.
    request.setTransferTimeout(m_transferTimeoutMs);
    return request;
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
