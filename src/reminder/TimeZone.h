#pragma once

#include "common/Result.h"

#include <QString>
#include <QTimeZone>

class NativeTimeZone;

// Places the reminder in the device's own zone. The zones come from the IANA database that
// QTimeZone reads from the system, so there is nothing to load up front.
class TimeZone
{
public:
    explicit TimeZone(const NativeTimeZone& platform);

    // The device's zone as the platform reports it, e.g. "Europe/Berlin".
    QString getTimeZoneName() const;
    // An empty name means the device's own zone; a name the database lacks is an error.
    Result<QTimeZone> getLocation(const QString& name = {}) const;

private:
    const NativeTimeZone& m_platform;
};
