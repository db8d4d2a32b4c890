#include "ServiceServer.h"

#include "FaultInjector.h"
#include "JsonFields.h"
#include "RequestJournal.h"
#include "ServiceOptions.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString controlPrefix = QStringLiteral("/__");
const QString uploadPrefix = QStringLiteral("/vBox/Upload/");

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

ServiceServer::ServiceServer(FaultInjector& faults, RequestJournal& journal,
                             const ServiceOptions& options, QObject* parent)
    : QAbstractHttpServer(parent), m_faults(faults), m_journal(journal), m_options(options)
{}

void ServiceServer::route(Method method, const QString& path, Body body, Handler handler)
{
    m_routes.append({method, path, false, body, std::move(handler)});
}

void ServiceServer::routeBelow(Method method, const QString& prefix, Body body, Handler handler)
{
    m_routes.append({method, prefix, true, body, std::move(handler)});
}

bool ServiceServer::handleRequest(const QHttpServerRequest& httpRequest, QTcpSocket* socket)
{
    ServiceRequest request = ServiceRequest::from(httpRequest);
    const bool control = request.path.startsWith(controlPrefix);
    bool pathKnown = false;
    const Route* route = find(request, &pathKnown);
    if (route && route->body == Body::Json)
        request.json = JsonFields::parseBounded(request.body);

    HttpReply reply;
    std::optional<Fault> fault;
    if (control && !controlAllowed(request))
        reply = HttpReply::failure("Steuerung nur mit gültigem Token von 127.0.0.1.", 403);
    else if (!route)
        reply = pathKnown ? HttpReply::failure("Methode nicht erlaubt.", 405)
                          : HttpReply::failure("Unbekannter Pfad.", 404);
    else if (!control && (fault = m_faults.take(request.path))) {
        if (fault->process)
            reply = invoke(*route, request);
        if (fault->kind != Fault::Kind::Delay && fault->kind != Fault::Kind::Drop)
            reply = FaultInjector::replyFor(*fault);
    } else {
        reply = invoke(*route, request);
    }

    const bool drop = fault && fault->kind == Fault::Kind::Drop;
    const char* faultName = fault ? Fault::name(fault->kind) : nullptr;
    if (!control)
        m_journal.record(request, shownPath(request.path), drop ? 0 : reply.status, faultName);
    if (m_options.verbose || reply.status >= 500 || fault) {
        qInfo("%s %s -> %s%s%s", request.methodName(), qUtf8Printable(shownPath(request.path)),
              drop ? "dropped" : QByteArray::number(reply.status).constData(),
              fault ? " (fault " : "", fault ? QByteArray(faultName).append(')').constData() : "");
    }

    const int delayMs = fault ? fault->delayMs : 0;
    if (delayMs == 0) {
        if (drop)
            socket->abort();
        else
            write(socket, reply);
        return true;
    }
    QTimer::singleShot(delayMs, this, [socket = QPointer<QTcpSocket>(socket), reply, drop] {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (drop)
            socket->abort();
        else
            write(socket, reply);
    });
    return true;
}

void ServiceServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    // handleRequest answers every request; this only guards against a future change there.
    write(socket, HttpReply::failure("Unbekannter Pfad.", 404));
}

const ServiceServer::Route* ServiceServer::find(const ServiceRequest& request,
                                                bool* pathKnown) const
{
    for (const Route& route : m_routes) {
        const bool matches = route.below ? request.path.startsWith(route.path + QLatin1Char('/'))
                                         : request.path == route.path;
        if (!matches)
            continue;
        *pathKnown = true;
        if (route.method == request.method)
            return &route;
    }
    return nullptr;
}

HttpReply ServiceServer::invoke(const Route& route, const ServiceRequest& request) const
{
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
    if (!request.peer.isLoopback())
        return false;
    return m_options.controlToken.isEmpty() ||
           request.controlToken == m_options.controlToken.toUtf8();
}

QString ServiceServer::shownPath(const QString& path)
{
    // The upload path carries the transfer password; it never reaches a log or the journal.
    if (!path.startsWith(uploadPrefix))
        return path;
    const QString rest = path.mid(uploadPrefix.size());
    return uploadPrefix + rest.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/***");
}

void ServiceServer::write(QTcpSocket* socket, const HttpReply& reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) +
                      "\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head);
    socket->write(reply.body);
}
