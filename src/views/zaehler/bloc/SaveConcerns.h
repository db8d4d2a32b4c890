#pragma once

#include "records/ZaehlerWertModel.h"

#include <QDate>
#include <QString>

#include <vector>

// What the reader is asked before a value is saved, compared with the meter's readings on
// screen. None of it blocks: a meter exchange or a rollover gives a lower value for real, and
// a cold winter a high consumption.
struct SaveConcern
{
    enum class Kind {
        // The date already has a reading: the save replaces it.
        SameDate,
        // Lower than the newest earlier reading.
        Lower,
        // Far more per day than the meter's usual.
        UnusualConsumption
    };

    Kind kind;
    QString text;
    // The button that goes on with the save; the other one goes back to the value.
    QString confirmLabel;
};

namespace SaveConcerns {

// A consumption per day above this many times the usual is questioned.
inline constexpr double unusualFactor = 10.0;
// The usual needs at least this many earlier readings.
inline constexpr int readingsForUsual = 3;

// The questions for saving `value` on `date`, in the order they are asked. Readings without a
// date or value, and deletions shown as -1, are left out.
std::vector<SaveConcern> forSave(const std::vector<ZaehlerWertModel>& readings, const QDate& date,
                                 double value);

} // namespace SaveConcerns
