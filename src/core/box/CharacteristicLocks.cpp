/*
 * Serializes commands per characteristic key: each key has a slot with a held flag and a queue of
 * waiters in a table every Guard shares, so the table lasts as long as any guard. acquire takes a
 * free slot at once or queues a pending result and waits for it; releasing a guard erases the slot
 * when nobody waits, or completes the first waiter, which leaves the slot held and builds that
 * waiter's Guard.
 */
#include "box/CharacteristicLocks.h"

#include <utility>

CharacteristicLocks::Guard::Guard(std::shared_ptr<Table> table, QString key)
    : m_table(std::move(table)), m_key(std::move(key))
{}

CharacteristicLocks::Guard::Guard(Guard&& other) noexcept
    : m_table(std::exchange(other.m_table, {})), m_key(std::move(other.m_key))
{}

CharacteristicLocks::Guard& CharacteristicLocks::Guard::operator=(Guard&& other) noexcept
{
    if (this != &other) {
        // The guard's own hold is released before it takes over the other's.
        release();
        m_table = std::exchange(other.m_table, {});
        m_key = std::move(other.m_key);
    }
    return *this;
}

CharacteristicLocks::Guard::~Guard()
{
    release();
}

void CharacteristicLocks::Guard::release()
{
    if (!m_table) {
        return;
    }
    // Taking the table out makes a second release, and a moved-from guard's, do nothing.
    auto table = std::exchange(m_table, {});
    auto it = table->find(m_key);
    if (it == table->end()) {
        return;
    }
    if (it->waiters.empty()) {
        table->erase(it);
        return;
    }
    // Handed straight to the next waiter, so nobody can slip in between.
    auto next = std::move(it->waiters.front());
    it->waiters.pop_front();
    next->complete(true);
}

QString CharacteristicLocks::keyOf(const BleCharacteristic& characteristic)
{
    return characteristic.deviceId + QLatin1Char('/') + characteristic.serviceUuid.toString() +
           QLatin1Char('/') + characteristic.uuid.toString();
}

bool CharacteristicLocks::isHeld(const BleCharacteristic& characteristic) const
{
    return m_table->contains(keyOf(characteristic));
}

QCoro::Task<CharacteristicLocks::Guard>
CharacteristicLocks::acquire(BleCharacteristic characteristic)
{
    const QString key = keyOf(characteristic);
    auto table = m_table;
    // operator[] creates an unheld slot for a new key.
    Slot& slot = (*table)[key];
    if (!slot.held) {
        slot.held = true;
        co_return Guard(table, key);
    }
    auto turn = BlePendingResult<bool>::create();
    slot.waiters.push_back(turn);
    co_await turn->wait();
    co_return Guard(table, key);
}
