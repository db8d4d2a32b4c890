#pragma once

#include <QtGlobal>

// Adds up the counts of one status answer. A count below zero, or a total beyond what a box
// can count and a chart can draw exactly (2^31 - 1), is a damaged answer: it throws
// BoxRecordError rather than wrapping around into a negative title.
class CountTotal
{
public:
    // Answers `count` once it is known to fit.
    qint64 add(qint64 count, const char* what);
    qint64 value() const { return m_total; }

private:
    qint64 m_total = 0;
};
