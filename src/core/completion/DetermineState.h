#pragma once

#include "preferences/SharedPref.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class KeyedBox;
class ListBox;
class LocalStore;

// Works out which meters, flats and properties have been read from the lists in the local
// store and writes the states back into those lists; also answers and edits the record of
// properties whose readings wait for take-over. Keeps nothing between calls: every operation
// reads the preferences and the store afresh. An update runs after every list query and
// mostly finds the marks as they are: then it writes nothing. Store errors reach the caller
// unchanged.
class DetermineState
{
public:
    using Clock = std::function<QDateTime()>;

    DetermineState(
        LocalStore& store, SharedPref prefs,
        Clock now = [] { return QDateTime::currentDateTime(); });

    // Marks a property read when every flat of its stored flat list is read. Without
    // arguments each update works on what the preferences name as opened.
    void updateLSBox();
    void updateLSBox(const QString& loginname);
    // Marks a flat of the opened property read when every meter of its stored list is read.
    void updateWohnungenBox();
    void updateWohnungenBox(const QString& lsNr);
    // Recomputes the meters of the opened flat. With fromReadings only the opened meter takes
    // its latest reading; the others keep their state. A meter whose date is not "dd.MM.yyyy"
    // counts as not read (and is logged); the rest of the list is still written.
    void updateZaehlerBox(bool fromReadings);
    void updateZaehlerBox(const QString& wohnungIdent, const std::optional<QString>& zaehlerIdent,
                          bool fromReadings);

    bool hasZWUebernahme(const QString& nr);
    // Whether the opened property waits for take-over.
    bool checkZWUebernahmeBtn();
    void removeZWUebernahmeLS(const QString& nr);

private:
    std::optional<QString> pref(const char* key) const;
    KeyedBox& cacheBox();
    ListBox& uebernahmeBox();

    LocalStore& m_store;
    SharedPref m_prefs;
    Clock m_now;
};
