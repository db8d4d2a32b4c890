#pragma once

#include <QString>

#include <optional>

// The installed version as the number the service's minimum is compared with: every "." is
// dropped, so 1.4.2 is 142 and 1.10.0 is 1100. nullopt when the rest is no decimal number.
std::optional<qint64> installedVersionNumber(const QString& versionText);

// The text after the last "/" of a scanned login code; the whole text when it holds none.
QString loginFromQrText(const QString& scanned);
