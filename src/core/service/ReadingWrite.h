#pragma once

#include "service/InFlightJournal.h"
#include "store/StoreValue.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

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
    // When the user pressed; the queue view shows it.
    QDateTime pressedAt = QDateTime::currentDateTime();
    // A refused queued post that this press corrects (its queue entry's id and save order):
    // once the new value is kept, the refused one leaves the queue.
    std::optional<std::pair<qint64, qint64>> corrects;
    // Journalled already when it was held back (a deletion the reader could still undo): the
    // write goes on with that entry instead of journalling the press again.
    std::optional<InFlightJournal::Entry> held;

    // The write a queued post describes (pressedAt unknown).
    static ReadingWrite fromPost(const StoreValue& post);

    // The post as it is sent and queued. The session id is not part of it: it is put in when
    // the post is sent, so it never rests on disk.
    StoreValue post() const;
};

// Meter, date and view of a queued post: two posts with the same key write the same reading.
QString readingKey(const StoreValue& post);
// readingKey(post) == key, without building the key: queue scans ask it of every entry.
bool hasReadingKey(const StoreValue& post, QStringView key);
// "Zähler <ident>, <date>: <value>" (or "Löschen") for log lines; a post holds no secret.
QString describeReading(const StoreValue& post);
