#include "RequestJournal.h"

#include "JsonFields.h"
#include "ServiceRequest.h"

#include <QRegularExpression>

namespace {
const QString secretKey = QStringLiteral(R"re(\w*pass(?:word|wort|wd)?|\w*session[_-]?id)re");

bool isSecretKey(const std::string& key)
{
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(secretKey),
                                          QRegularExpression::CaseInsensitiveOption);
    return whole.match(QString::fromStdString(key)).hasMatch();
}
} // namespace

RequestJournal::Json RequestJournal::masked(const Json& value)
{
    // The parse bounded the depth, so this recursion is bounded too.
    if (value.is_object()) {
        Json result = Json::object();
        for (const auto& [key, member] : value.items())
            result[key] = isSecretKey(key) ? Json("***") : masked(member);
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
    QString text = QString::fromUtf8(body.left(bodyTextLimit));
    text.replace(member, QStringLiteral("\\1\"***\""));
    return text;
}

void RequestJournal::record(const ServiceRequest& request, const QString& shownPath, int status,
                            const char* fault)
{
    Json entry = {{"method", request.methodName()},
                  {"path", JsonFields::utf8(shownPath)},
                  {"body", masked(request.json)},
                  {"bodySize", request.body.size()},
                  {"status", status},
                  {"fault", fault ? Json(fault) : Json(nullptr)}};
    if (!request.json.is_object() && !request.body.isEmpty())
        entry["bodyText"] = JsonFields::utf8(maskedText(request.body));
    m_entries.push_back(std::move(entry));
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
