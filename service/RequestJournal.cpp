/*
 * Keeps a bounded in-memory log of requests with secrets masked. `record` stores the method, the
 * shown path, the status and the fault. When asked for, it also stores the JSON body with secret
 * members replaced by "***". A body that is not a JSON object is stored as text masked by regular
 * expressions. The oldest entries are dropped beyond `capacity`.
 */
#include "RequestJournal.h"

#include "JsonFields.h"
#include "ServiceRequest.h"
#include "UserDirectory.h"

#include <QRegularExpression>

namespace {
// Matches keys ending in pass, password, passwort or passwd, or in session id with an optional "_"
// or "-", or in pin or pincode. Any word characters may come before them, as in "NeuesPasswort" or
// "UserSessionId".
const QString secretKey =
    QStringLiteral(R"re(\w*pass(?:word|wort|wd)?|\w*session[_-]?id|\w*pin(?:code)?)re");
// Matches login, loginname, login_name or login-name.
const QString loginKey = QStringLiteral(R"re(login(?:[_-]?name)?)re");

bool matchesWhole(const QRegularExpression& pattern, const std::string& key)
{
    // The patterns are anchored, so a match covers the whole key, not a part of it.
    return pattern.match(QString::fromStdString(key)).hasMatch();
}

// A PIN login sends the PIN as its login name, and the session's later requests carry it too.
bool isSecret(const std::string& key, const nlohmann::ordered_json& value)
{
    static const QRegularExpression secret(QRegularExpression::anchoredPattern(secretKey),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression login(QRegularExpression::anchoredPattern(loginKey),
                                          QRegularExpression::CaseInsensitiveOption);
    if (matchesWhole(secret, key))
        return true;
    // A login value is masked only when it is a string that looks like a PIN after trimming.
    return value.is_string() && matchesWhole(login, key) &&
           UserDirectory::looksLikePin(QString::fromStdString(value.get<std::string>()).trimmed());
}
} // namespace

RequestJournal::Json RequestJournal::masked(const Json& value)
{
    // The parse bounded the depth, so this recursion is bounded too.
    if (value.is_object()) {
        Json result = Json::object();
        for (const auto& [key, member] : value.items())
            result[key] = isSecret(key, member) ? Json("***") : masked(member);
        return result;
    }
    if (value.is_array()) {
        Json result = Json::array();
        for (const auto& element : value)
            result.push_back(masked(element));
        return result;
    }
    return value;
}

QString RequestJournal::maskedText(const QByteArray& body)
{
    static const QRegularExpression member(
        QStringLiteral(R"re(("?(?:%1)"?\s*[:=]\s*)("(?:[^"\\]|\\.)*"?|[^\s,;&}\]"]+))re")
            .arg(secretKey),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pinLogin(
        QStringLiteral(
            R"re(("?(?:%1)"?\s*[:=]\s*)("\s*[A-Za-z0-9]{5}\s*"|[A-Za-z0-9]{5}(?![\w"])))re")
            .arg(loginKey),
        QRegularExpression::CaseInsensitiveOption);
    // The body is cut to `bodyTextLimit` bytes before masking, so long bodies cost a bounded
    // amount of regex work.
    QString text = QString::fromUtf8(body.left(bodyTextLimit));
    text.replace(member, QStringLiteral("\\1\"***\""));
    text.replace(pinLogin, QStringLiteral("\\1\"***\""));
    return text;
}

void RequestJournal::record(const ServiceRequest& request, const QString& shownPath, int status,
                            const char* fault, Content content)
{
    // Any other content mode stores no body, only its size.
    const bool keepBody = content == Content::Masked;
    Json entry = {{"method", request.methodName()},
                  {"path", JsonFields::utf8(shownPath)},
                  {"body", keepBody ? masked(request.json) : Json(nullptr)},
                  {"bodySize", request.body.size()},
                  {"status", status},
                  {"fault", fault ? Json(fault) : Json(nullptr)}};
    // Text is added only when the body did not give a JSON object, so text in a parsed object's
    // form is never stored twice.
    if (keepBody && !request.json.is_object() && !request.body.isEmpty())
        entry["bodyText"] = JsonFields::utf8(maskedText(request.body));
    m_entries.push_back(std::move(entry));
    // The journal holds at most `capacity` entries: adding one more drops the oldest.
    if (m_entries.size() > capacity)
        m_entries.pop_front();
}

RequestJournal::Json RequestJournal::entries() const
{
    Json list = Json::array();
    for (const Json& entry : m_entries)
        list.push_back(entry);
    return list;
}
