/*
 * Takes the extension from a file name, compares it with a data point's single pattern, and builds
 * the German status line for a mismatch.
 */
#include "FileCompatibility.h"

QString FileCompatibility::extensionOf(const QString& fileName)
{
    // Both separators count. When neither occurs the result is -1, and `mid(0)` keeps the whole
    // name.
    const qsizetype slash =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const QString base = fileName.mid(slash + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // A dot at 0 starts the name and -1 means there is no dot, so ".profile" and "README" both
    // give "".
    if (dot <= 0) {
        return {};
    }
    return base.mid(dot);
}

bool FileCompatibility::fits(const QString& extension, const QString& filter)
{
    // For example, ".csv" fits "*.csv", while an empty extension builds "*" and fits only a filter
    // of "*".
    return QLatin1Char('*') + extension == filter;
}

QString FileCompatibility::mismatchText(const QString& extension, const QString& filter)
{
    return QStringLiteral("Dateiformat ") + extension + QStringLiteral(" nicht kompatibel mit ") +
           filter + QLatin1Char('.');
}
