#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

class QNetworkAccessManager;
class QNetworkRequest;

struct HttpResponse
{
    // 0 when no answer arrived (no connection, time-out, dropped connection).
    int status = 0;
    QByteArray body;
    QString error;

    bool answered() const { return status != 0; }
};

// The three raw request forms. TLS certificates are always verified; every request has a
// transfer time-out, after which it counts as not answered.
class ServiceHttp
{
public:
    ServiceHttp(QNetworkAccessManager& network, int transferTimeoutMs);

    QCoro::Task<HttpResponse> postJson(QUrl url, nlohmann::ordered_json body);
    QCoro::Task<HttpResponse> get(QUrl url);
    QCoro::Task<HttpResponse> postBytes(QUrl url, QByteArray body);

private:
    QNetworkRequest request(const QUrl& url) const;

    QNetworkAccessManager& m_network;
    int m_transferTimeoutMs;
};
