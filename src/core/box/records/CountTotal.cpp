/*
 * Adds counts to a running total after checking that they fit.
 */
#include "box/records/CountTotal.h"

#include "box/records/BoxRecordError.h"

#include <limits>
#include <string>

qint64 CountTotal::add(qint64 count, const char* what)
{
    constexpr qint64 largest = std::numeric_limits<qint32>::max();
    // Written as count > largest - m_total so the check itself cannot overflow. With a total of
    // 2147483600, a count of 47 passes and 48 throws, leaving m_total unchanged.
    if (count < 0 || count > largest - m_total) {
        throw BoxRecordError(std::string("\"") + what + "\" must be a count whose total is " +
                             "between 0 and " + std::to_string(largest) + ", not " +
                             std::to_string(count) + " on top of " + std::to_string(m_total));
    }
    m_total += count;
    return count;
}
