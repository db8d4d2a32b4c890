#pragma once

#include <QString>

// Replaces credentials in a text meant for the log with "***": the values of passwords, session
// ids, tokens, the transfer user and password, the login name (for a PIN login it is the
// credential itself) and a PIN, whatever the spelling and letter case of their keys, in JSON
// members, "key: value" and "key=value"; and the transfer credentials in the upload path.
QString redactSecrets(const QString& text);
