/*
 * Gives a message for each field when it is empty, a length message below 5 characters, and
 * nullopt otherwise.
 */
#include "LoginFieldValidator.h"

#include <QList>

std::optional<QString> validateLoginField(LoginField field, const QString& text)
{
    if (text.isEmpty()) {
        return field == LoginField::Username
                   ? QStringLiteral("EMail, Nutzername oder PIN erforderlich.")
                   : QStringLiteral("Passwort erforderlich");
    }
    // Characters as the user sees them, not UTF-16 units.
    if (text.toUcs4().size() < 5) {
        // The same message is used for both fields.
        return QStringLiteral("Mindestens 5 Zeichen");
    }
    return std::nullopt;
}
