/*
 * Accepts TCP connections, wraps each one in an HttpConnection and handles its two signals:
 * serve() for a complete request and refuse() for one stopped while it was being read. serve()
 * finds the route, applies the control-token check and any injected fault, then runs the sync or
 * the async handler. Every path through serve() ends in finish(), which applies the fault to the
 * reply, journals and logs the request, and answers at once or after the fault's delay. Routes are
 * matched in the order they were registered, and bodyLimit() gives each connection the size limit
 * for the route named in its head.
 */
#include "ServiceServer.h"

#include "ControlToken.h"
#include "FaultInjector.h"
#include "HttpConnection.h"
#include "JsonFields.h"
#include "RequestJournal.h"
#include "ServiceOptions.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

const QString controlPrefix = QStringLiteral("/__");
const QString uploadPrefix = QStringLiteral("/vBox/Upload/");

// The texts for the statuses HttpConnection refuses with; any other status is answered as 400.
HttpReply refusal(int status)
{
    switch (status) {
    case 413:
        return HttpReply::failure("Anfrage zu groß.", 413);
    case 431:
        return HttpReply::failure("Kopfzeilen der Anfrage zu groß.", 431);
    default:
        return HttpReply::failure("Ungültige HTTP-Anfrage.", 400);
    }
}

} // namespace

ServiceServer::ServiceServer(FaultInjector& faults, RequestJournal& journal,
                             const ControlToken& token, const ServiceOptions& options,
                             QObject* parent)
    : QObject(parent), m_faults(faults), m_journal(journal), m_token(token), m_options(options)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &ServiceServer::accept);
}

quint16 ServiceServer::listen(const QHostAddress& address, quint16 port)
{
    return m_listener.listen(address, port) ? m_listener.serverPort() : 0;
}

void ServiceServer::route(Method method, const QString& path, Body body, Handler handler)
{
    // Only the first route that matches a path and method is ever used by find(), so a later
    // duplicate has no effect.
    m_routes.append({method, path, false, body, std::move(handler), {}});
}

void ServiceServer::routeAsync(Method method, const QString& path, Body body, AsyncHandler handler)
{
    m_routes.append({method, path, false, body, {}, std::move(handler)});
}

void ServiceServer::routeBelow(Method method, const QString& prefix, Body body, Handler handler)
{
    m_routes.append({method, prefix, true, body, std::move(handler), {}});
}

void ServiceServer::accept()
{
    // Drains every pending connection. Each HttpConnection is a child of the server and asks
    // bodyLimit() for each head it reads.
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        auto* connection = new HttpConnection(
            socket, [this](const HttpMessage& head) { return bodyLimit(head); }, this);
        connect(connection, &HttpConnection::requestReceived, this, &ServiceServer::serve);
        connect(connection, &HttpConnection::requestRefused, this, &ServiceServer::refuse);
    }
}

qint64 ServiceServer::bodyLimit(const HttpMessage& head) const
{
    // Only the head is known at this point. A Raw route gets the upload limit; everything else,
    // including unknown paths and wrong methods, gets the request limit.
    const ServiceRequest request = ServiceRequest::fromHead(head, {});
    bool pathKnown = false;
    const Route* route = find(request.method, request.path, &pathKnown);
    return route && route->body == Body::Raw ? m_options.maxUploadBytes : m_options.maxRequestBytes;
}

void ServiceServer::serve(HttpConnection* connection, const HttpMessage& message)
{
    ServiceRequest request = ServiceRequest::from(message, connection->peer());
    // An async handler or a delay may answer after the connection is gone; the QPointer is then
    // null and send() in finish() skips it.
    const QPointer<HttpConnection> target(connection);
    const bool control = request.path.startsWith(controlPrefix);
    bool pathKnown = false;
    const Route* route = find(request.method, request.path, &pathKnown);
    const Body body = route ? route->body : Body::None;
    // The body is parsed once here so the async check below and invoke() see the same value.
    if (body == Body::Json)
        request.json = JsonFields::parseBounded(request.body);

    // The token check comes before the route result, so a caller without the token gets 403 even
    // for an unknown control path or a wrong method.
    if (control && !controlAllowed(request)) {
        finish(target, request, body, {},
               HttpReply::failure("Steuerung nur mit gültigem Token von 127.0.0.1.", 403));
        return;
    }
    if (!route) {
        finish(target, request, body, {},
               pathKnown ? HttpReply::failure("Methode nicht erlaubt.", 405)
                         : HttpReply::failure("Unbekannter Pfad.", 404));
        return;
    }
    // Control paths never get faults, so an injected fault cannot block the control routes.
    const std::optional<Fault> fault = control ? std::nullopt : m_faults.take(request.path);
    // A fault without `process` answers without running the handler. With `process` the handler
    // runs and finish() changes its answer.
    if (fault && !fault->process) {
        finish(target, request, body, fault, {});
        return;
    }
    // An async route whose JSON body is not an object falls through to invoke(), which answers 400
    // before it would call the route's empty sync handler.
    if (route->asyncHandler && (body != Body::Json || request.json.is_object())) {
        try {
            // The request and fault are captured by copy because `done` may be called after
            // serve() has returned.
            route->asyncHandler(request, [this, target, request, body, fault](HttpReply reply) {
                finish(target, request, body, fault, std::move(reply));
            });
        } catch (const std::exception& e) {
            qWarning("%s %s failed: %s", request.methodName(),
                     qUtf8Printable(shownPath(request.path)), e.what());
            finish(target, request, body, fault, HttpReply::failure("Interner Fehler.", 500));
        }
        return;
    }
    finish(target, request, body, fault, invoke(*route, request));
}

void ServiceServer::refuse(HttpConnection* connection, const HttpMessage& head, int status)
{
    const ServiceRequest request = ServiceRequest::fromHead(head, connection->peer());
    // The body was never read: the journal holds only that the request came and was refused.
    if (!request.path.startsWith(controlPrefix))
        m_journal.record(request, shownPath(request.path), status, nullptr);
    qInfo("%s %s -> %d (refused while reading)", request.methodName(),
          qUtf8Printable(shownPath(request.path)), status);
    connection->answer(refusal(status));
}

void ServiceServer::finish(const QPointer<HttpConnection>& connection,
                           const ServiceRequest& request, Body body,
                           const std::optional<Fault>& fault, HttpReply reply)
{
    // Delay keeps the handler's reply. Drop closes the connection without an answer and is
    // journaled with status 0. Every other kind replaces the reply with FaultInjector::replyFor.
    const bool drop = fault && fault->kind == Fault::Kind::Drop;
    if (fault && fault->kind != Fault::Kind::Delay && !drop)
        reply = FaultInjector::replyFor(*fault);
    const char* faultName = fault ? Fault::name(fault->kind) : nullptr;
    if (!request.path.startsWith(controlPrefix)) {
        // Raw bodies, the uploads, are journaled by size only.
        m_journal.record(request, shownPath(request.path), drop ? 0 : reply.status, faultName,
                         body == Body::Raw ? RequestJournal::Content::SizeOnly
                                           : RequestJournal::Content::Masked);
    }
    // Requests are always logged when verbose; otherwise only server errors and faulted requests
    // are.
    if (m_options.verbose || reply.status >= 500 || fault) {
        qInfo("%s %s -> %s%s%s", request.methodName(), qUtf8Printable(shownPath(request.path)),
              drop ? "dropped" : QByteArray::number(reply.status).constData(),
              fault ? " (fault " : "", fault ? QByteArray(faultName).append(')').constData() : "");
    }

    // Captures copies so it can still run from the timer after finish() has returned.
    auto send = [connection, reply, drop] {
        if (!connection)
            return;
        if (drop)
            connection->drop();
        else
            connection->answer(reply);
    };
    // Any fault kind may carry a delay, not just Delay: a Drop with a delayMs of 500 closes the
    // connection half a second later.
    const int delayMs = fault ? fault->delayMs : 0;
    if (delayMs == 0)
        send();
    else
        QTimer::singleShot(delayMs, this, send);
}

const ServiceServer::Route* ServiceServer::find(Method method, const QString& path,
                                                bool* pathKnown) const
{
    for (const Route& route : m_routes) {
        const bool matches =
            route.below ? path.startsWith(route.path + QLatin1Char('/')) : path == route.path;
        if (!matches)
            continue;
        *pathKnown = true;
        if (route.method == method)
            return &route;
    }
    return nullptr;
}

HttpReply ServiceServer::invoke(const Route& route, const ServiceRequest& request) const
{
    // Async routes reach this only for this 400, since serve() runs them itself when the body is
    // usable.
    if (route.body == Body::Json && !request.json.is_object())
        return HttpReply::failure("Ungültige Anfrage: Der Inhalt ist kein JSON-Objekt.", 400);
    try {
        return route.handler(request);
    } catch (const std::exception& e) {
        qWarning("%s %s failed: %s", request.methodName(), qUtf8Printable(shownPath(request.path)),
                 e.what());
        return HttpReply::failure("Interner Fehler.", 500);
    }
}

bool ServiceServer::controlAllowed(const ServiceRequest& request) const
{
    // Needs both a loopback peer and a matching token.
    return request.peer.isLoopback() && m_token.matches(request.controlToken);
}

QString ServiceServer::shownPath(const QString& path)
{
    // The upload path carries the transfer password; it never reaches a log or the journal.
    if (!path.startsWith(uploadPrefix))
        return path;
    const QString rest = path.mid(uploadPrefix.size());
    return uploadPrefix + rest.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/***");
}
