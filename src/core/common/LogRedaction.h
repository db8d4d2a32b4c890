#pragma once

#include <QString>

// Replaces credentials in a text meant for the log with "***": the values of passwords, session
// ids, tokens, the transfer user and password, the login name (for a PIN login it is the
// credential itself), a PIN and a meter's hint (people write names into it), whatever the
// spelling and letter case of their keys, in JSON members (also escaped inside a JSON string,
// and cut off as a parse error shows them), "key: value" and "key=value"; and the credentials
// in the upload path and the login in the consumption portal's address.
QString redactSecrets(const QString& text);
