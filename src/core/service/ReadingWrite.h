#pragma once

#include "store/StoreValue.h"

#include <QString>

// One save or deletion of a reading, taken whole at the moment of the press or swipe: where it
// goes never depends on what the screen or the preferences show later.
struct ReadingWrite
{
    QString identZaehler;
    QString datum;
    // The typed value; a deletion sends -1.
    double wert = 0;
    bool deletion = false;
    // Which family of endpoints: a flat's meter (true) or a property meter (false).
    bool isZaehler = true;
    QString lsNr;
    QString loginname;

    // The post as it is sent and queued. The session id is not part of it: it is put in when
    // the post is sent, so it never rests on disk.
    StoreValue post() const;
};

// Meter, date and view of a queued post: two posts with the same key write the same reading.
QString readingKey(const StoreValue& post);
// readingKey(post) == key, without building the key: queue scans ask it of every entry.
bool hasReadingKey(const StoreValue& post, QStringView key);
