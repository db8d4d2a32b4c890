#pragma once

#include <QDateTime>
#include <QString>

// The completion rule: a meter counts as read when its last reading is at most this many
// calendar days old.
inline constexpr int maxReadDays = 5;

// Whether a last-reading date ("dd.MM.yyyy") lies within the window at `now`; a date that
// cannot be read, or "---" for none, does not.
bool readWithinWindow(const QString& lastReading, const QDateTime& now);
