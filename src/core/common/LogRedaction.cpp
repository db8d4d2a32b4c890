#include "LogRedaction.h"

#include <QRegularExpression>

namespace {
// Keys that name a credential, or a text somebody typed about a person (a meter's hint).
const QString secretNames = QStringLiteral(
    R"re(\w*pass(?:word|wort|wd)?|[\w-]*token|\w*session[_-]?id)re"
    R"re(|\w*(?:ftp|transfer)[_-]?(?:user|benutzer)(?:name)?|login(?:[_-]?name)?|pin|hinweis)re");
constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;

// A member of plain text or JSON: a whole key (quoted or not) and its separator, then a JSON
// string (also one cut off, as a parse error's snippet shows it) or a bare value up to the next
// separator, spaces included. An object or a list is left alone: its members are matched on
// their own. The box's hint member is one letter: only its quoted form counts.
const QRegularExpression& member()
{
    static const QRegularExpression expression(
        QStringLiteral(R"re((?<![\w-])("?(?:%1)"?\s*[:=]\s*|(?-i:"X")\s*:\s*))re")
                .arg(secretNames) +
            QStringLiteral(R"re(("(?:[^"\\]|\\.)*"?|[^\s,;&}\]"{\[][^,;&}\]"\r\n]*))re"),
        caseless);
    return expression;
}

// The same member inside a JSON string (an answer kept as text), its quotes escaped.
const QRegularExpression& escapedMember()
{
    static const QRegularExpression expression(
        QStringLiteral(R"re((?<![\w-])(\\"(?:%1|(?-i:X))\\"\s*:\s*))re").arg(secretNames) +
            QStringLiteral(
                R"re((\\"(?:\\\\\\\\|\\\\\\"|\\\\[^"\\]|\\[^"\\]|[^\\])*?(?:\\"|$)|[^\s,}\]\\{\[]+))re"),
        caseless);
    return expression;
}

// Paths that carry a credential or a login: the upload's transfer user and password, the
// consumption portal's login.
const QRegularExpression& credentialPath()
{
    static const QRegularExpression expression(
        QStringLiteral(R"re((/vBox/Upload|/mieter|/portal/verbrauch)/[^\s"'?#]*)re"), caseless);
    return expression;
}
} // namespace

QString redactSecrets(const QString& text)
{
    QString redacted = text;
    redacted.replace(escapedMember(), QStringLiteral(R"(\1\"***\")"));
    redacted.replace(member(), QStringLiteral(R"(\1"***")"));
    redacted.replace(credentialPath(), QStringLiteral(R"(\1/***)"));
    return redacted;
}
