#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>
#include <vector>

class QNetworkAccessManager;

// Requests the reference service journaled (GET /__requests), made ready to be sent again by a
// bare network manager: the least the same exchange costs without the client's session checks
// of its own, store and decoding. The journal masks session ids; they are put back.
class RequestReplay
{
public:
    struct Request
    {
        QByteArray method;
        QString path;
        QByteArray body;
    };

    // Control paths ("/__...") are left out.
    RequestReplay(const QUrl& service, const nlohmann::ordered_json& journal,
                  const QString& sessionId);

    const std::vector<Request>& requests() const { return m_requests; }
    // How many of the requests went to `path`.
    int countOf(const QString& path) const;

    // Sends those requests whose path is not `skippedPath`, one after the other, each once the
    // answer before it was read. Returns the wall time in milliseconds; `cpuMs`, when given,
    // gets this process's CPU time for it.
    double send(QNetworkAccessManager& network, const QString& skippedPath = {},
                double* cpuMs = nullptr) const;

private:
    QUrl m_service;
    std::vector<Request> m_requests;
};
