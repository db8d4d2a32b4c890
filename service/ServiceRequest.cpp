#include "ServiceRequest.h"

#include <QUrl>

ServiceRequest ServiceRequest::from(const QHttpServerRequest& request)
{
    ServiceRequest result;
    result.method = request.method();
    const QUrl url = request.url();
    result.path = url.path();
    const QString encoded = url.path(QUrl::FullyEncoded);
    for (const QString& segment : encoded.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        result.segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    result.query = request.query();
    result.body = request.body();
    result.peer = request.remoteAddress();
    result.controlToken = request.value("X-Control-Token");
    return result;
}

const char* ServiceRequest::methodName() const
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    default:
        return "OTHER";
    }
}
