/*
 * Reports the operating system's current time-zone id through QTimeZone.
 */
#include "SystemTimeZone.h"

#include <QTimeZone>

QByteArray SystemTimeZone::localTimeZoneId() const
{
    return QTimeZone::systemTimeZoneId();
}

#include "moc_SystemTimeZone.cpp"
