/*
 * Resolves the platform's zone id, read as UTF-8, into a QTimeZone, turning an unknown id into a
 * failure that names it.
 */
#include "TimeZone.h"

#include "platform/NativeTimeZone.h"

TimeZone::TimeZone(const NativeTimeZone& platform) : m_platform(platform) {}

QString TimeZone::getTimeZoneName() const
{
    return QString::fromUtf8(m_platform.localTimeZoneId());
}

Result<QTimeZone> TimeZone::getLocation(const QString& name) const
{
    const QString zoneName = name.isEmpty() ? getTimeZoneName() : name;
    const QTimeZone zone(zoneName.toUtf8());
    if (!zone.isValid()) {
        return Result<QTimeZone>::failure(QStringLiteral("Time zone not found: ") + zoneName);
    }
    return {zone, {}};
}
