/*
 * Defines the out-of-line destructor and the two helpers that turn state enumerators into the
 * lower-case names the screens show. The generated meta-object code is included at the end.
 */
#include "system/BleCentral.h"

BleCentral::~BleCentral() = default;

QString BleCentral::adapterStateName(AdapterState state)
{
    switch (state) {
    case AdapterState::Unknown:
        return QStringLiteral("unknown");
    case AdapterState::Unavailable:
        return QStringLiteral("unavailable");
    case AdapterState::Unauthorized:
        return QStringLiteral("unauthorized");
    case AdapterState::TurningOn:
        return QStringLiteral("turningOn");
    case AdapterState::On:
        return QStringLiteral("on");
    case AdapterState::TurningOff:
        return QStringLiteral("turningOff");
    case AdapterState::Off:
        return QStringLiteral("off");
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer,
    // and gives an empty text.
    return {};
}

QString BleCentral::deviceStateName(DeviceState state)
{
    switch (state) {
    case DeviceState::Disconnected:
        return QStringLiteral("disconnected");
    case DeviceState::Connecting:
        return QStringLiteral("connecting");
    case DeviceState::Connected:
        return QStringLiteral("connected");
    case DeviceState::Disconnecting:
        return QStringLiteral("disconnecting");
    }
    return {};
}

#include "moc_BleCentral.cpp"
