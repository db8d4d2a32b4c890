#pragma once

#include <QByteArray>
#include <QObject>

// The device's time zone as an IANA name, e.g. "Europe/Berlin".
class NativeTimeZone : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "native_time_zone";
    using QObject::QObject;

    virtual QByteArray localTimeZoneId() const = 0;
};
