#include "FailureLog.h"

#include "common/LogRedaction.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {
// Redaction runs regular expressions over the text: not for a line nobody will see.
bool infoWritten()
{
    return QLoggingCategory::defaultCategory()->isInfoEnabled();
}
} // namespace

void logFailure(const char* prefix, const QString& error, const char* where)
{
    if (infoWritten()) {
        qInfo().noquote() << redactSecrets(QString::fromUtf8(prefix) + error +
                                           " stacktrace: " + QString::fromUtf8(where));
    }
}

void logOffline(const QString& error)
{
    if (infoWritten()) {
        qInfo().noquote() << redactSecrets("Offline: " + error);
    }
}
