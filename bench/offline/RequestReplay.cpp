/*
 * Turns a service's request journal into a list of requests and sends them again, in order, on a
 * given network manager. The constructor keeps every journal entry outside the control paths and
 * defaults the method to POST. It also puts the session id back into masked top-level body fields.
 * send then issues the requests one at a time, blocking on each reply, and times the whole pass in
 * wall and CPU time.
 */
#include "RequestReplay.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {
const std::string masked = "***";

// The journal masks session ids under any letter case of their key.
void restoreSession(nlohmann::ordered_json& body, const std::string& sessionId)
{
    // Only top-level keys are checked, and only values exactly equal to "***". {"SessionId":
    // "***"} gets the id, while {"session": "abc"} or a nested object stays as it is.
    for (auto& [key, value] : body.items()) {
        if (value == masked &&
            QString::fromStdString(key).contains(QLatin1String("session"), Qt::CaseInsensitive)) {
            value = sessionId;
        }
    }
}
} // namespace

RequestReplay::RequestReplay(const QUrl& service, const nlohmann::ordered_json& journal,
                             const QString& sessionId)
    : m_service(service)
{
    for (const auto& entry : journal) {
        const QString path = QString::fromStdString(entry.value("path", ""));
        if (path.startsWith(QLatin1String("/__"))) {
            continue;
        }
        Request request{QByteArray::fromStdString(entry.value("method", "POST")), path, {}};
        // A missing body, or one that is not a JSON object, leaves the request body empty.
        if (const auto body = entry.find("body"); body != entry.end() && body->is_object()) {
            nlohmann::ordered_json restored = *body;
            restoreSession(restored, sessionId.toStdString());
            request.body = QByteArray::fromStdString(restored.dump());
        }
        m_requests.push_back(std::move(request));
    }
}

int RequestReplay::countOf(const QString& path) const
{
    return int(std::count_if(m_requests.begin(), m_requests.end(),
                             [&path](const Request& request) { return request.path == path; }));
}

double RequestReplay::send(QNetworkAccessManager& network, const QString& skippedPath,
                           double* cpuMs) const
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuBefore = std::clock();
    for (const Request& request : m_requests) {
        if (request.path == skippedPath) {
            continue;
        }
        // A path starting with "/" replaces the service URL's path but keeps its scheme, host and
        // port.
        QNetworkRequest sent(m_service.resolved(QUrl(request.path)));
        sent.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(
            network.sendCustomRequest(sent, request.method, request.body));
        // Waits here for the reply, so requests never overlap. The reply is read out so its
        // download counts, and the unique_ptr deletes it before the next request.
        QCoro::waitFor(qCoro(reply.get()).waitForFinished());
        reply->readAll();
    }
    if (cpuMs) {
        *cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}
