#pragma once

#include <QByteArray>
#include <QString>

// The secret of the control API. Made at random for each start and handed to the tests and
// scripts through a file only the service's user can read, never through the command line
// (which every user sees in `ps`).
class ControlToken
{
public:
    static constexpr const char* fileName = "control-token";

    // A new random token.
    ControlToken();

    // Writes the token to `path` (replacing an older one) with mode 0600; false on failure.
    bool writeTo(const QString& path, QString* error) const;
    // Compares in constant time, so the time taken does not tell how much of a guess matched.
    bool matches(const QByteArray& candidate) const;

private:
    QByteArray m_value;
};
