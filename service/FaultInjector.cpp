/*
 * Turns control-API JSON into Fault records, keeps at most one per path in a hash, and builds the
 * reply that replaces a real answer. parse checks a description and fills defaults. set stores the
 * fault, replacing any earlier one on the same path. take matches a request path exactly, then by
 * the longest registered prefix, then by "*", and counts the request against the fault's limit.
 * replyFor builds the answer for each kind except Delay and Drop, and describe lists the current
 * faults back in control form.
 */
#include "FaultInjector.h"

#include "JsonFields.h"

namespace {

// Huge replies are 32 MiB unless "size" says otherwise, and parse caps "size" at 512 MiB.
constexpr qint64 defaultHugeSize = 32LL * 1024 * 1024;
constexpr qint64 maxHugeSize = 512LL * 1024 * 1024;
// One hour is the longest accepted delayMs.
constexpr int maxDelayMs = 3600 * 1000;

// Used in both directions: parse maps text to a kind, and Fault::name maps a kind back to text.
const std::pair<const char*, Fault::Kind> kindNames[] = {
    {"status", Fault::Kind::Status}, {"notJson", Fault::Kind::NotJson}, {"html", Fault::Kind::Html},
    {"refuse", Fault::Kind::Refuse}, {"tooLong", Fault::Kind::TooLong}, {"raw", Fault::Kind::Raw},
    {"huge", Fault::Kind::Huge},     {"delay", Fault::Kind::Delay},     {"drop", Fault::Kind::Drop},
};

// A missing or null key succeeds and leaves *out at its default. A non-integer value or one out of
// range fills error; for example, "status": 600 reports "from 100 to 599".
bool readInt(const nlohmann::ordered_json& description, const char* key, qint64 min, qint64 max,
             qint64* out, QString* error)
{
    const auto it = description.find(key);
    if (it == description.end() || it->is_null())
        return true;
    if (!it->is_number_integer() || it->get<qint64>() < min || it->get<qint64>() > max) {
        *error = QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                     .arg(QLatin1String(key))
                     .arg(min)
                     .arg(max);
        return false;
    }
    *out = it->get<qint64>();
    return true;
}

} // namespace

const char* Fault::name(Kind kind)
{
    for (const auto& [name, value] : kindNames) {
        if (value == kind)
            return name;
    }
    // Returned only for a kind that has no entry in kindNames.
    return "?";
}

std::optional<std::pair<QString, Fault>> FaultInjector::parse(const Json& description,
                                                              QString* error)
{
    if (!description.is_object()) {
        *error = QStringLiteral("a fault must be a JSON object");
        return std::nullopt;
    }
    const auto path = JsonFields::string(description, "path");
    // The path must start with "/" or be exactly "*". Paths under "/__" are rejected.
    if (!path || (!path->startsWith(QLatin1Char('/')) && *path != QLatin1String("*")) ||
        path->startsWith(QLatin1String("/__"))) {
        *error =
            QStringLiteral("\"path\" must be an endpoint path such as \"/LS/Liste\", or \"*\"");
        return std::nullopt;
    }
    // A missing kind becomes an empty string and is reported as unknown.
    const QString kindName = JsonFields::string(description, "kind").value_or(QString());
    Fault fault;
    bool known = false;
    for (const auto& [name, value] : kindNames) {
        if (kindName == QLatin1String(name)) {
            fault.kind = value;
            known = true;
        }
    }
    if (!known) {
        *error = QStringLiteral("unknown \"kind\": %1").arg(kindName);
        return std::nullopt;
    }

    // Status faults default to 500; every other kind defaults to 200.
    qint64 status = fault.kind == Fault::Kind::Status ? 500 : 200;
    qint64 delay = 0;
    qint64 count = 0;
    qint64 size = defaultHugeSize;
    // The || chain stops at the first bad field, so error names only that one.
    if (!readInt(description, "status", 100, 599, &status, error) ||
        !readInt(description, "delayMs", 0, maxDelayMs, &delay, error) ||
        !readInt(description, "count", 0, 1000000, &count, error) ||
        !readInt(description, "size", 64, maxHugeSize, &size, error))
        return std::nullopt;
    fault.status = int(status);
    fault.delayMs = int(delay);
    // A count of 0 keeps the fault until clear.
    fault.remaining = int(count);
    fault.size = size;
    fault.message =
        JsonFields::utf8(JsonFields::string(description, "message").value_or(QString()));
    if (const auto body = JsonFields::string(description, "body"))
        fault.body = body->toUtf8();
    if (const auto type = JsonFields::string(description, "contentType"))
        fault.contentType = type->toUtf8();
    const auto process = description.find("process");
    // A Delay fault always lets the handler run; other kinds do so only when "process" is the
    // boolean true.
    fault.process = fault.kind == Fault::Kind::Delay ||
                    (process != description.end() && process->is_boolean() && process->get<bool>());

    if (fault.kind == Fault::Kind::Delay && fault.delayMs == 0) {
        *error = QStringLiteral("a delay needs \"delayMs\"");
        return std::nullopt;
    }
    // The key only has to be present, since the check does not look at its value.
    if (fault.kind == Fault::Kind::Raw && !description.contains("body")) {
        *error = QStringLiteral("a raw fault needs \"body\"");
        return std::nullopt;
    }
    return std::make_pair(*path, fault);
}

HttpReply FaultInjector::replyFor(const Fault& fault)
{
    auto messageOr = [&](const char* fallback) {
        return fault.message.empty() ? std::string(fallback) : fault.message;
    };
    // A non-empty contentType or body in the fault overrides the given fallback.
    auto bodyOr = [&](const QByteArray& fallbackType, const QByteArray& fallback) {
        return HttpReply::raw(fault.status,
                              fault.contentType.isEmpty() ? fallbackType : fault.contentType,
                              fault.body.isEmpty() ? fallback : fault.body);
    };
    switch (fault.kind) {
    case Fault::Kind::Status:
        // With a body, a Status fault sends that body verbatim under its status; without one, it
        // sends a failure envelope.
        if (!fault.body.isEmpty())
            return bodyOr("text/plain; charset=utf-8", {});
        return HttpReply::failure(messageOr("Interner Serverfehler (simuliert)."), fault.status);
    case Fault::Kind::NotJson:
        return bodyOr("text/plain; charset=utf-8", "Dienst voruebergehend nicht verfuegbar");
    case Fault::Kind::Html:
        return bodyOr("text/html; charset=utf-8",
                      "<!DOCTYPE html><html><head><title>Wartung</title></head><body>"
                      "<h1>Wartungsarbeiten</h1><p>Der Dienst ist gleich wieder da.</p>"
                      "</body></html>");
    case Fault::Kind::Refuse:
        return HttpReply::failure(messageOr("Vorgang abgelehnt (simuliert)."), fault.status);
    case Fault::Kind::TooLong:
        return HttpReply::failure(
            messageOr("Zu viele Datensätze. Bitte grenzen Sie die Suche ein."), fault.status, -10);
    case Fault::Kind::Raw:
        return bodyOr("application/json", {});
    case Fault::Kind::Huge: {
        // A valid envelope whose padding makes it `size` bytes long.
        const QByteArray head =
            R"({"bSuccess":true,"sMessage":"","sValue":"","iValue":0,"Padding":")";
        const QByteArray tail = "\"}";
        // fill is never below zero. The head is 65 bytes and the tail 2, so the minimum size of 64
        // still produces a 67-byte body.
        const qint64 fill = qMax<qint64>(0, fault.size - head.size() - tail.size());
        return HttpReply::raw(fault.status, "application/json",
                              head + QByteArray(fill, 'x') + tail);
    }
    case Fault::Kind::Delay:
    case Fault::Kind::Drop:
        break;
    }
    // Reached for Delay and Drop, which get this generic 500.
    return HttpReply::failure("no reply for this fault", 500);
}

void FaultInjector::set(const QString& path, const Fault& fault)
{
    // QHash::insert replaces the fault already stored under path.
    m_faults.insert(path, fault);
}

void FaultInjector::clear()
{
    m_faults.clear();
}

std::optional<Fault> FaultInjector::take(const QString& path)
{
    auto it = m_faults.find(path);
    if (it == m_faults.end()) {
        // The longest registered prefix wins over "*".
        qsizetype best = -1;
        for (auto candidate = m_faults.begin(); candidate != m_faults.end(); ++candidate) {
            const QString& key = candidate.key();
            // Appending '/' makes "/vBox" match "/vBox/Upload" but not "/vBoxes"; among several
            // matches, the longest key wins.
            if (key.size() > best && path.startsWith(key + QLatin1Char('/'))) {
                best = key.size();
                it = candidate;
            }
        }
        // "*" applies only when neither an exact key nor a prefix matched.
        if (best < 0)
            it = m_faults.find(QStringLiteral("*"));
    }
    if (it == m_faults.end())
        return std::nullopt;
    // The copy is taken before the countdown, so the caller sees remaining as it was before this
    // request.
    const Fault fault = *it;
    // A count of 1 removes the fault after its first hit; a count of 0 never counts down.
    if (it->remaining > 0 && --it->remaining == 0)
        m_faults.erase(it);
    return fault;
}

FaultInjector::Json FaultInjector::describe() const
{
    Json list = Json::array();
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        // message, body, contentType and size are left out, and "count" shows the requests still
        // remaining.
        list.push_back({{"path", JsonFields::utf8(it.key())},
                        {"kind", Fault::name(it->kind)},
                        {"status", it->status},
                        {"delayMs", it->delayMs},
                        {"count", it->remaining},
                        {"process", it->process}});
    }
    return list;
}
