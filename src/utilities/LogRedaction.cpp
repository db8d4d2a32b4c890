#include "LogRedaction.h"

#include <QRegularExpression>

QString redactSecrets(const QString& text)
{
    // JSON members and the "key: value" form of logged maps.
    static const QRegularExpression member(QStringLiteral(
        R"re(("?(?:SessionId|sessionId|token|Passwort|password|FTPPass|FTPUser)"?\s*[:=]\s*)("[^"]*"|[^,}\s]+))re"));
    // The upload path carries the transfer user and password.
    static const QRegularExpression uploadPath(QStringLiteral(R"re((/vBox/Upload)/[^\s"]*)re"));
    QString redacted = text;
    redacted.replace(member, QStringLiteral("\\1\"***\""));
    redacted.replace(uploadPath, QStringLiteral("\\1/***"));
    return redacted;
}
