#pragma once

#include <QSizeF>

enum class DeviceType { Phone, Tablet };

// A window whose shorter side is under 550 logical pixels is a phone.
DeviceType getDeviceType(const QSizeF& logicalWindowSize);
// The same for the application's window as it is now.
DeviceType getDeviceType();
