#pragma once

#include "system/BlePendingResult.h"
#include "system/BleTypes.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <deque>
#include <memory>

// Lets one command at a time use a connection's characteristic, so that commands of different
// screens never interleave their chunks and reads. Waiters get their turn in arrival order.
class CharacteristicLocks
{
    struct Slot
    {
        bool held = false;
        std::deque<std::shared_ptr<BlePendingResult<bool>>> waiters;
    };
    using Table = QHash<QString, Slot>;

public:
    // Holds the characteristic until destroyed.
    class Guard
    {
    public:
        Guard() = default;
        Guard(std::shared_ptr<Table> table, QString key);
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        ~Guard();

    private:
        void release();

        std::shared_ptr<Table> m_table;
        QString m_key;
    };

    QCoro::Task<Guard> acquire(BleCharacteristic characteristic);
    bool isHeld(const BleCharacteristic& characteristic) const;

    // Names a characteristic of one connection: device, service and characteristic.
    static QString keyOf(const BleCharacteristic& characteristic);

private:
    std::shared_ptr<Table> m_table = std::make_shared<Table>();
};
