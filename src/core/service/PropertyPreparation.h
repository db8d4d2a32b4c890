#pragma once

#include "service/RepositoryContext.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

// The property to make available offline, taken whole when the reader asks for it.
struct PreparationRequest
{
    QString lsNr;
    QString loginname;
    // The property has meters of its own (they are fetched too).
    bool hasOwnMeters = false;
};

struct PreparationProgress
{
    int flatsDone = 0;
    int flatsTotal = 0;
    int metersDone = 0;
    // Known once every flat's meter list has been asked for.
    int metersTotal = 0;
};

struct PreparationOutcome
{
    enum class End { Prepared, Cancelled, Failed };

    End end = End::Failed;
    // Meters (by number) whose readings or valid period could not be loaded, and flats whose
    // meter list could not be loaded; the rest was prepared.
    QStringList missingMeters;
    QStringList missingFlats;
};

// Makes a property available offline: fetches, with the ordinary list queries into the
// ordinary cache, its flat list, each flat's meters, its own meters, and each meter's readings
// and valid period, then updates the read marks of what it fetched and marks the property
// prepared. The session is checked once at the start, not before each query. One request at
// a time: a cellar's link is the bottleneck, parallel requests would
// only share it and hold back the reader's own screens, and a cancel or a logout takes effect
// at the next request. A meter that fails is counted and the rest go on; a cancelled run
// leaves the mark as it was. What it fetched goes to the store, not into memory.
class PropertyPreparation
{
public:
    using Progress = std::function<void(const PreparationProgress&)>;
    using Cancelled = std::function<bool()>;

    // Keeps nothing of its own between awaits, so its caller may go while it runs; `progress`
    // and `cancelled` must stay callable until it ends. Its requests show no toasts: the
    // outcome tells what went wrong.
    static QCoro::Task<PreparationOutcome> run(RepositoryContext context,
                                               PreparationRequest request, Progress progress,
                                               Cancelled cancelled);
};
