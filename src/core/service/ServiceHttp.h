#pragma once

#include "service/ServiceSettings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <nlohmann/json.hpp>

class Clock;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

struct HttpResponse
{
    // 0 when no answer arrived (no connection, time-out, dropped connection, answer refused for
    // its size or for the deadline).
    int status = 0;
    QByteArray body;
    QString error;

    bool answered() const { return status != 0; }
};

// The raw request forms. TLS certificates are always verified. A request counts as not
// answered when nothing arrives for the transfer time-out, when it is not complete by the
// request deadline, or when its answer would be longer than the answer limit (refused while it
// arrives, never read whole). A streamed upload has no deadline: it may take as long as its
// size needs, and is cut off only when no byte moves either way for the transfer time-out.
class ServiceHttp
{
public:
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    ServiceHttp(QNetworkAccessManager& network, const ServiceSettings& settings, Clock& clock);

    QCoro::Task<HttpResponse> postJson(QUrl url, nlohmann::ordered_json body);
    QCoro::Task<HttpResponse> get(QUrl url);
    QCoro::Task<HttpResponse> postBytes(QUrl url, QByteArray body);
    // Sends `body` (open for reading, alive until this completes) as it is read, never whole
    // in memory; `progress` hears of every part sent.
    QCoro::Task<HttpResponse> postStream(QUrl url, QIODevice* body, Progress progress);

private:
    enum class Watch { Deadline, Inactivity };
    QNetworkRequest request(const QUrl& url) const;
    QCoro::Task<HttpResponse> finish(QNetworkReply* reply, Watch watch = Watch::Deadline,
                                     Progress progress = {});
    void watchInactivity(QNetworkReply* reply, const std::function<void(const QString&)>& refuse,
                         Progress progress);

    QNetworkAccessManager& m_network;
    int m_transferTimeoutMs;
    qint64 m_maxAnswerBytes;
    int m_requestDeadlineMs;
    Clock& m_clock;
};
