#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

// Values that pass through the Bluetooth LE central. Identifiers are texts because the
// platforms name devices differently (an address on Linux and Windows, a UUID on Apple).

struct BleDevice
{
    QString id;
    QString name;
};

struct BleScanResult
{
    BleDevice device;
    int rssi = 0; // dBm
};

// A characteristic as discovered on a connected device; enough to read and write it later.
struct BleCharacteristic
{
    QString deviceId;
    QUuid serviceUuid;
    QUuid uuid;
    bool canRead = false;
    bool canWrite = false;
    bool canWriteWithoutResponse = false;
};

struct BleService
{
    QString deviceId;
    QUuid uuid;
    QList<BleCharacteristic> characteristics;
};

// Outcome of an operation without a value: empty error means success.
struct BleStatus
{
    QString error;

    bool ok() const { return error.isEmpty(); }
    static BleStatus success() { return {}; }
    static BleStatus failure(QString message) { return {std::move(message)}; }
};
