#include "SystemTimeZone.h"

#include <QTimeZone>

QByteArray SystemTimeZone::localTimeZoneId() const
{
    return QTimeZone::systemTimeZoneId();
}
