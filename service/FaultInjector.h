#pragma once

#include "HttpReply.h"

#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

struct Fault
{
    enum class Kind { Status, NotJson, Html, Refuse, TooLong, Raw, Huge, Delay, Drop };

    Kind kind = Kind::Status;
    int status = 500;
    std::string message;
    QByteArray body;
    QByteArray contentType;
    qint64 size = 0;
    int delayMs = 0;
    int remaining = 0;    // requests still to be hit; 0 = until cleared
    bool process = false; // let the real handler run (and store) before the fault answers

    static const char* name(Kind kind);
};

// Faults set by tests through the control API, one per endpoint path. A path matches its
// own requests and, as a prefix, those below it ("/vBox/Upload"); "*" matches every path.
class FaultInjector
{
public:
    using Json = nlohmann::ordered_json;

    // One fault of the control API, e.g. {"path": "/LS/Liste", "kind": "status",
    // "status": 503, "count": 1}; nothing and `error` when it is unusable.
    static std::optional<std::pair<QString, Fault>> parse(const Json& description, QString* error);
    // The answer that stands in for the real one (not for Delay and Drop).
    static HttpReply replyFor(const Fault& fault);

    void set(const QString& path, const Fault& fault);
    void clear();
    int size() const { return int(m_faults.size()); }
    // The fault for a request to `path`, counting the request against its limit.
    std::optional<Fault> take(const QString& path);
    Json describe() const;

private:
    QHash<QString, Fault> m_faults;
};
