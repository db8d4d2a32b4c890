/*
 * Holds the user-facing German messages, one for each start failure: a damaged installation, a
 * data folder that cannot be created, a local store that cannot be opened, and an unusable service
 * address. Each message names the cause and tells the user what to check or do.
 */
#pragma once

#include <QString>

// What the user reads when the start stops; the log says more.
namespace StartProblemTexts {
inline QString damagedInstallation()
{
    return QStringLiteral("Zelvora kann nicht starten, weil ein Teil der Installation fehlt oder "
                          "beschädigt ist. Bitte installieren Sie Zelvora neu.");
}

inline QString noDataFolder()
{
    return QStringLiteral("Zelvora kann nicht starten, weil der Ordner für die Daten der App "
                          "nicht angelegt werden kann. Bitte prüfen Sie, ob Ihr Benutzerordner "
                          "beschreibbar ist und noch Speicherplatz frei ist.");
}

inline QString storeNotOpened(const QString& directory)
{
    // %1 becomes the folder path, set between German quotation marks. The message also tells the
    // user that stored data was left unchanged.
    return QStringLiteral("Zelvora kann nicht starten, weil der lokale Speicher im Ordner "
                          "„%1“ nicht geöffnet werden kann. Bitte prüfen Sie, ob der Ordner "
                          "beschreibbar ist und noch Speicherplatz frei ist. Ihre gespeicherten "
                          "Daten wurden nicht verändert.")
        .arg(directory);
}

inline QString unusableServiceAddress(const QString& address)
{
    // The text states the address rule (https, with http only for a local service) and lists the
    // three places the setting can come from.
    return QStringLiteral("Zelvora kann nicht starten, weil die eingestellte Adresse des "
                          "Dienstes „%1“ nicht verwendet werden kann. Sie muss mit https:// "
                          "beginnen; http:// ist nur für einen Dienst auf diesem Computer "
                          "erlaubt. Bitte prüfen Sie die Einstellung (zelvora.ini, "
                          "ZELVORA_SERVICE_URL oder --service-url=).")
        .arg(address);
}
} // namespace StartProblemTexts
