#pragma once

#include <QString>

// Whether a chosen file fits a data point: the data point names the one pattern it accepts
// ("*.csv"), and the file's pattern is "*" followed by its extension, compared exactly, letter
// case included, so EXPORT.CSV does not fit "*.csv".
class FileCompatibility
{
public:
    // The extension with its dot as path functions give it: what follows the last dot of the
    // name's last segment; "" when there is none or the dot starts the name (".profile").
    static QString extensionOf(const QString& fileName);
    static bool fits(const QString& extension, const QString& filter);
    // The status line of a file that does not fit.
    static QString mismatchText(const QString& extension, const QString& filter);
};
