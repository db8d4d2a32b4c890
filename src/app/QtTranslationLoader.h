#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QObject;

// Qt's own texts (standard buttons, the file dialog, context menus of fields and of the web view,
// Bluetooth errors) in German. The application's own texts are German only, so Qt's follow them
// whatever the system's locale: on an English system a German screen would otherwise offer
// "Cancel" beside "Speichern".
class QtTranslationLoader
{
public:
    // The catalogues of the Qt modules whose texts the screens can show; "qt" brings qtbase's.
    static const QStringList catalogues;

    // Loads each catalogue for `locale` from `directory` and installs it into the running
    // application; the translators are children of `owner` and leave the application with it.
    // Returns the catalogues that were not found.
    static QStringList install(const QLocale& locale, const QString& directory, QObject& owner);
    // At start: German from Qt's translation folder for the whole run; logs what is missing.
    static void installGerman(QObject& application);
};
