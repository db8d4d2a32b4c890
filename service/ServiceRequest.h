#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

struct HttpMessage;

enum class HttpMethod { Unknown, Get, Post, Put, Delete };

// What a route handler needs from a request, copied out of the connection's message.
struct ServiceRequest
{
    HttpMethod method = HttpMethod::Unknown;
    QString path;         // decoded
    QStringList segments; // split before decoding, so an encoded "/" stays inside its segment
    QUrlQuery query;
    QByteArray body;
    QHostAddress peer;
    QByteArray controlToken;
    nlohmann::ordered_json json; // the body as an object on JSON routes

    static ServiceRequest from(const HttpMessage& message, const QHostAddress& peer);
    // Everything but the body, for a request refused before its body was read.
    static ServiceRequest fromHead(const HttpMessage& head, const QHostAddress& peer);
    const char* methodName() const;
};
