#include "LogRedaction.h"

#include <QRegularExpression>

QString redactSecrets(const QString& text)
{
    // A whole key (quoted or not) that names a credential, and its separator.
    static const QString key = QStringLiteral(
        R"re((?<![\w-])("?(?:\w*pass(?:word|wort|wd)?|[\w-]*token|\w*session[_-]?id)re"
        R"re(|\w*(?:ftp|transfer)[_-]?(?:user|benutzer)(?:name)?|login(?:[_-]?name)?|pin))re"
        R"re("?\s*[:=]\s*))re");
    // A JSON string, or a bare word; an object or a list is left alone, its members are
    // matched on their own.
    static const QString value =
        QStringLiteral(R"re(("(?:[^"\\]|\\.)*"|[^\s,;&}\]"{\[][^\s,;&}\]"]*))re");
    static const QRegularExpression member(key + value, QRegularExpression::CaseInsensitiveOption);
    // The upload path carries the transfer user and password.
    static const QRegularExpression uploadPath(QStringLiteral(R"re((/vBox/Upload)/[^\s"]*)re"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString redacted = text;
    redacted.replace(member, QStringLiteral("\\1\"***\""));
    redacted.replace(uploadPath, QStringLiteral("\\1/***"));
    return redacted;
}
