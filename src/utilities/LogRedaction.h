#pragma once

#include <QString>

// Replaces session ids, passwords and transfer credentials in a text meant for the log
// with "***".
QString redactSecrets(const QString& text);
