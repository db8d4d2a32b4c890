#pragma once

#include "service/ServiceSettings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

class Clock;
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

// The three raw request forms. TLS certificates are always verified. A request counts as not
// answered when nothing arrives for the transfer time-out, when it is not complete by the
// request deadline, or when its answer would be longer than the answer limit (refused while it
// arrives, never read whole).
class ServiceHttp
{
public:
    ServiceHttp(QNetworkAccessManager& network, const ServiceSettings& settings, Clock& clock);

    QCoro::Task<HttpResponse> postJson(QUrl url, nlohmann::ordered_json body);
    QCoro::Task<HttpResponse> get(QUrl url);
    QCoro::Task<HttpResponse> postBytes(QUrl url, QByteArray body);

private:
    QNetworkRequest request(const QUrl& url) const;
    QCoro::Task<HttpResponse> finish(QNetworkReply* reply);

    QNetworkAccessManager& m_network;
    int m_transferTimeoutMs;
    qint64 m_maxAnswerBytes;
    int m_requestDeadlineMs;
    Clock& m_clock;
};
