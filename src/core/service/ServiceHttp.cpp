#include "ServiceHttp.h"

#include "common/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {
// Holds the pending inactivity call as a child of its reply.
class InactivityAlarm : public QObject
{
public:
    using QObject::QObject;
    std::unique_ptr<Clock::Alarm> alarm;
};
} // namespace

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

QCoro::Task<HttpResponse> ServiceHttp::finish(QNetworkReply* rawReply, Watch watch,
                                              Progress progress)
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
    std::unique_ptr<Clock::Alarm> deadline;
    if (watch == Watch::Deadline) {
        const QString late =
            QStringLiteral("No complete answer within %1 ms").arg(m_requestDeadlineMs);
        deadline = m_clock.callAfter(std::chrono::milliseconds(m_requestDeadlineMs),
                                     [refuse, late] { refuse(late); });
    } else {
        watchInactivity(reply.get(), refuse, std::move(progress));
    }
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

void ServiceHttp::watchInactivity(QNetworkReply* reply,
                                  const std::function<void(const QString&)>& refuse,
                                  Progress progress)
{
    // Shown to the user as the reason of the failed upload.
    const QString stalled = QStringLiteral("Die Verbindung ist unterbrochen: %1 s lang wurden "
                                           "keine Daten übertragen.")
                                .arg(qMax(1, m_transferTimeoutMs / 1000));
    // Re-armed by every byte that moves either way; the reply owns it, so it goes with it.
    auto* alarm = new InactivityAlarm(reply);
    Clock& clock = m_clock;
    const std::chrono::milliseconds idle(m_transferTimeoutMs);
    const auto rearm = [alarm, &clock, idle, refuse, stalled] {
        alarm->alarm = clock.callAfter(idle, [refuse, stalled] { refuse(stalled); });
    };
    rearm();
    QObject::connect(reply, &QNetworkReply::uploadProgress, alarm,
                     [rearm, progress](qint64 sent, qint64 total) {
                         rearm();
                         // Qt ends with (0, 0) once the body is out; that is no progress.
                         if (progress && total > 0) {
                             progress(sent, total);
                         }
                     });
    QObject::connect(reply, &QNetworkReply::downloadProgress, alarm, [rearm] { rearm(); });
}

QCoro::Task<HttpResponse> ServiceHttp::postStream(QUrl url, QIODevice* body, Progress progress)
{
    QNetworkRequest stream(url);
    stream.setHeader(QNetworkRequest::ContentTypeHeader,
                     QStringLiteral("application/octet-stream"));
    // A known length lets Qt read the body as it sends instead of buffering it first.
    stream.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    co_return co_await finish(m_network.post(stream, body), Watch::Inactivity, std::move(progress));
}
