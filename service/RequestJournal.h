#pragma once

#include <QString>

#include <deque>
#include <nlohmann/json.hpp>

struct ServiceRequest;

// The latest requests to the service's endpoints, for tests that must know what a client
// sent (or that it sent nothing). Passwords are masked; the oldest entries fall out.
class RequestJournal
{
public:
    using Json = nlohmann::ordered_json;

    void record(const ServiceRequest& request, const QString& shownPath, int status,
                const char* fault);
    Json entries() const;
    void clear() { m_entries.clear(); }

private:
    static constexpr std::size_t capacity = 20000;
    std::deque<Json> m_entries;
};
