#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QStringList>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

// What a route handler needs from a request, copied out of the server's request object
// (which is reused for the next request on the connection).
struct ServiceRequest
{
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Unknown;
    QString path;         // decoded
    QStringList segments; // split before decoding, so an encoded "/" stays inside its segment
    QUrlQuery query;
    QByteArray body;
    QHostAddress peer;
    QByteArray controlToken;
    nlohmann::ordered_json json; // the body as an object on JSON routes

    static ServiceRequest from(const QHttpServerRequest& request);
    const char* methodName() const;
};
