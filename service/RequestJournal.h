#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <nlohmann/json.hpp>

struct ServiceRequest;

// The latest requests to the service's endpoints, for tests that must know what a client
// sent (or that it sent nothing). Passwords and session ids are masked, in any letter case; a
// body that is no JSON object (or nests too deep to be parsed) is kept as the start of its
// text. The oldest entries fall out.
class RequestJournal
{
public:
    using Json = nlohmann::ordered_json;
    static constexpr qsizetype bodyTextLimit = 512;

    void record(const ServiceRequest& request, const QString& shownPath, int status,
                const char* fault);
    Json entries() const;
    void clear() { m_entries.clear(); }

private:
    static Json masked(const Json& value);
    static QString maskedText(const QByteArray& body);

    static constexpr std::size_t capacity = 20000;
    std::deque<Json> m_entries;
};
