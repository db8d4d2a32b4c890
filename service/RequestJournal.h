#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <nlohmann/json.hpp>

struct ServiceRequest;

// The latest requests to the service's endpoints, for tests that must know what a client
// sent (or that it sent nothing). Passwords, PINs and session ids are masked, in any letter
// case (a login name that has the form of a PIN is one); a body that is no JSON object (or
// nests too deep to be parsed) is kept as the start of its text; of a file only the size is
// kept. The oldest entries fall out.
class RequestJournal
{
public:
    using Json = nlohmann::ordered_json;
    static constexpr qsizetype bodyTextLimit = 512;

    enum class Content { Masked, SizeOnly };

    void record(const ServiceRequest& request, const QString& shownPath, int status,
                const char* fault, Content content = Content::Masked);
    Json entries() const;
    void clear() { m_entries.clear(); }

private:
    static Json masked(const Json& value);
    static QString maskedText(const QByteArray& body);

    static constexpr std::size_t capacity = 20000;
    std::deque<Json> m_entries;
};
