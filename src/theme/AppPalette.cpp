/*
 * Re-emits ThemeBloc's state changes as themeChanged, so every theme-bound property is re-read,
 * and maps file kinds to their tints.
 */
#include "AppPalette.h"

#include "theme/ThemeBloc.h"

#include <QHash>

AppPalette::AppPalette(ThemeBloc& theme, QObject* parent) : QObject(parent), m_theme(theme)
{
    // The state argument is dropped, because themeChanged takes none.
    connect(&m_theme, &ThemeBloc::stateChanged, this, &AppPalette::themeChanged);
}

bool AppPalette::isLight() const
{
    return !m_theme.isDark();
}

QColor AppPalette::fileKind(const QString& kind) const
{
    static const QHash<QString, QRgb> tints{{QStringLiteral("pdf"), AppColors::pdfRed},
                                            {QStringLiteral("xml"), AppColors::xmlOrange},
                                            {QStringLiteral("csv"), AppColors::csvGreen},
                                            {QStringLiteral("image"), AppColors::imageBlue},
                                            {QStringLiteral("video"), AppColors::videoPurple}};
    // The lookup is case-sensitive: "PDF" finds no tint and yields text().
    const auto tint = tints.constFind(kind);
    return tint != tints.constEnd() ? of(*tint) : text();
}

#include "moc_AppPalette.cpp"
