#include "FailureLog.h"

#include "common/LogRedaction.h"

#include <QDebug>

void logFailure(const char* prefix, const QString& error, const char* where)
{
    qInfo().noquote() << redactSecrets(QString::fromUtf8(prefix) + error +
                                       " stacktrace: " + QString::fromUtf8(where));
}

void logOffline(const QString& error)
{
    qInfo().noquote() << redactSecrets("Offline: " + error);
}
