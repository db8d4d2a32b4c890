#include "box/CancellableWaits.h"

#include <utility>

CancellableWaits::Registration::~Registration()
{
    if (const auto table = m_table.lock()) {
        table->erase(m_id);
    }
}

void CancellableWaits::cancelAll()
{
    // Taken out first: a completion only queues its waiter's resumption, but the table must not
    // change under the loop whatever a completion does.
    const Table waits = std::exchange(*m_table, {});
    for (const auto& [id, cancel] : waits) {
        cancel();
    }
}
