/*
 * Declares the NativeTimeZone implementation backed by the system zone.
 */
#pragma once

#include "platform/NativeTimeZone.h"

class SystemTimeZone : public NativeTimeZone
{
    Q_OBJECT
public:
    using NativeTimeZone::NativeTimeZone;

    QByteArray localTimeZoneId() const override;
};
