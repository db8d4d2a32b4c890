#pragma once

#include "HttpReply.h"
#include "ServiceRequest.h"

#include <QAbstractHttpServer>
#include <QList>

#include <functional>

class FaultInjector;
class RequestJournal;
struct ServiceOptions;

// HTTP front of the service: exact-path routing, injected faults and the control routes
// under "/__". It writes answers itself rather than through a responder, because an
// answer may be sent late (delay fault) or never (the connection is dropped).
class ServiceServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Method = QHttpServerRequest::Method;
    using Handler = std::function<HttpReply(const ServiceRequest&)>;
    enum class Body { None, Json, Raw };

    ServiceServer(FaultInjector& faults, RequestJournal& journal, const ServiceOptions& options,
                  QObject* parent = nullptr);

    void route(Method method, const QString& path, Body body, Handler handler);
    // Serves every path below `prefix`, such as "/vBox/Upload/<user>/<password>".
    void routeBelow(Method method, const QString& prefix, Body body, Handler handler);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Route
    {
        Method method;
        QString path;
        bool below;
        Body body;
        Handler handler;
    };

    const Route* find(const ServiceRequest& request, bool* pathKnown) const;
    HttpReply invoke(const Route& route, const ServiceRequest& request) const;
    bool controlAllowed(const ServiceRequest& request) const;
    static QString shownPath(const QString& path);
    static void write(QTcpSocket* socket, const HttpReply& reply);

    FaultInjector& m_faults;
    RequestJournal& m_journal;
    const ServiceOptions& m_options;
    QList<Route> m_routes;
};
