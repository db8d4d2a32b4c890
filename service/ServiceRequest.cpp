/*
 * Copies what routes need out of a parsed HTTP message: the method, the target's decoded path, its
 * segments and query, the peer and the control-token header. from() adds the body; fromHead()
 * leaves it out for requests that were refused unread.
 */
#include "ServiceRequest.h"

#include "HttpRequestParser.h"

#include <QUrl>

namespace {

HttpMethod methodOf(const QByteArray& name)
{
    // Method names are compared byte for byte, so "get" becomes Unknown.
    if (name == "GET")
        return HttpMethod::Get;
    if (name == "POST")
        return HttpMethod::Post;
    if (name == "PUT")
        return HttpMethod::Put;
    if (name == "DELETE")
        return HttpMethod::Delete;
    return HttpMethod::Unknown;
}

} // namespace

ServiceRequest ServiceRequest::fromHead(const HttpMessage& head, const QHostAddress& peer)
{
    ServiceRequest result;
    result.method = methodOf(head.method);
    const QUrl url = QUrl::fromEncoded(head.target);
    result.path = url.path();
    const QString encoded = url.path(QUrl::FullyEncoded);
    // Splitting the encoded path keeps "%2F" inside its segment: "/a%2Fb/c" gives the segments
    // "a/b" and "c", while path is "/a/b/c". Empty segments from "//" or a trailing "/" are
    // dropped.
    for (const QString& segment : encoded.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        result.segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    result.query = QUrlQuery(url);
    result.peer = peer;
    result.controlToken = head.header("x-control-token");
    return result;
}

ServiceRequest ServiceRequest::from(const HttpMessage& message, const QHostAddress& peer)
{
    ServiceRequest result = fromHead(message, peer);
    result.body = message.body;
    return result;
}

const char* ServiceRequest::methodName() const
{
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Delete:
        return "DELETE";
    // Unknown, and any value added to HttpMethod later, is logged as "OTHER".
    default:
        return "OTHER";
    }
}
