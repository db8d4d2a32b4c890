/*
 * Turns version text into a comparable number, and takes the login out of scanned QR text.
 */
#include "InstalledVersion.h"

std::optional<qint64> installedVersionNumber(const QString& versionText)
{
    QString digits = versionText;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return number;
}

QString loginFromQrText(const QString& scanned)
{
    // Without "/", lastIndexOf gives -1, so mid(0) returns the whole text.
    return scanned.mid(scanned.lastIndexOf(QLatin1Char('/')) + 1);
}
