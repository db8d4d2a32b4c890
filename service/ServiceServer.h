#pragma once

#include "HttpReply.h"
#include "ServiceRequest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <functional>
#include <optional>

class ControlToken;
class FaultInjector;
class HttpConnection;
class RequestJournal;
struct Fault;
struct HttpMessage;
struct ServiceOptions;

// HTTP front of the service: exact-path routing, injected faults, the control routes under
// "/__" and the request size limits. It reads HTTP itself rather than through QtHttpServer,
// which keeps a whole body in memory before a handler can refuse it, and writes answers
// itself, because an answer may be sent late (delay fault, password check) or never (drop).
class ServiceServer : public QObject
{
    Q_OBJECT

public:
    using Method = HttpMethod;
    using Handler = std::function<HttpReply(const ServiceRequest&)>;
    // Calls `done` with the answer later, on the server's thread.
    using AsyncHandler =
        std::function<void(const ServiceRequest&, std::function<void(HttpReply)> done)>;
    // Raw: the body as sent, up to the upload limit (meter files); the others up to the
    // request limit.
    enum class Body { None, Json, Raw };

    ServiceServer(FaultInjector& faults, RequestJournal& journal, const ControlToken& token,
                  const ServiceOptions& options, QObject* parent = nullptr);

    // Listens on `address`; the port taken, or 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);

    void route(Method method, const QString& path, Body body, Handler handler);
    void routeAsync(Method method, const QString& path, Body body, AsyncHandler handler);
    // Serves every path below `prefix`, such as "/vBox/Upload/<user>/<password>".
    void routeBelow(Method method, const QString& prefix, Body body, Handler handler);

private:
    struct Route
    {
        Method method;
        QString path;
        bool below;
        Body body;
        Handler handler;
        AsyncHandler asyncHandler;
    };

    void accept();
    void serve(HttpConnection* connection, const HttpMessage& message);
    void refuse(HttpConnection* connection, const HttpMessage& head, int status);
    void finish(const QPointer<HttpConnection>& connection, const ServiceRequest& request,
                Body body, const std::optional<Fault>& fault, HttpReply reply);
    qint64 bodyLimit(const HttpMessage& head) const;
    const Route* find(Method method, const QString& path, bool* pathKnown) const;
    HttpReply invoke(const Route& route, const ServiceRequest& request) const;
    bool controlAllowed(const ServiceRequest& request) const;
    static QString shownPath(const QString& path);

    QTcpServer m_listener;
    FaultInjector& m_faults;
    RequestJournal& m_journal;
    const ControlToken& m_token;
    const ServiceOptions& m_options;
    QList<Route> m_routes;
};
