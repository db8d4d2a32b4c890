#pragma once

#include <QString>

// "<prefix><error> stacktrace: <where>", with secrets redacted.
void logFailure(const char* prefix, const QString& error, const char* where);
// "Offline: <error>", with secrets redacted.
void logOffline(const QString& error);
