/*
 * Makes one QTranslator per listed Qt catalogue and installs the ones that load. A catalogue that
 * fails to load or install is deleted and named in the returned list. installGerman uses Qt's own
 * translation folder and logs that list as a warning.
 */
#include "QtTranslationLoader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

const QStringList QtTranslationLoader::catalogues = {
    QStringLiteral("qt"), QStringLiteral("qtdeclarative"), QStringLiteral("qtconnectivity"),
    QStringLiteral("qtwebengine")};

QStringList QtTranslationLoader::install(const QLocale& locale, const QString& directory,
                                         QObject& owner)
{
    QStringList missing;
    for (const QString& catalogue : catalogues) {
        // Parenting to owner ties the translator's lifetime to it. For catalogue "qt" with
        // German/Germany, load looks for a file such as qt_de_DE.qm and falls back to qt_de.qm in
        // directory.
        auto* translator = new QTranslator(&owner);
        if (translator->load(locale, catalogue, QStringLiteral("_"), directory) &&
            QCoreApplication::installTranslator(translator)) {
            continue;
        }
        // Reached when loading or installing failed, so the translator is not left in use.
        delete translator;
        missing.append(catalogue);
    }
    return missing;
}

void QtTranslationLoader::installGerman(QObject& application)
{
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QStringList missing =
        install(QLocale(QLocale::German, QLocale::Germany), directory, application);
    if (!missing.isEmpty()) {
        qWarning().noquote() << "Qt's German texts missing in" << directory << "for"
                             << missing.join(QStringLiteral(", "))
                             << "(Debian: qt6-translations-l10n); they stay English";
    }
}
