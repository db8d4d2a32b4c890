#include "InFlightJournal.h"

#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"

namespace {
bool queuedWithSequence(const ListBox& queue, qint64 sequence)
{
    for (int i = 0; i < queue.length(); ++i) {
        if (queue.sequenceAt(i) == sequence) {
            return true;
        }
    }
    return false;
}
} // namespace

InFlightJournal::InFlightJournal(LocalStore& store) : m_store(store) {}

InFlightJournal::Entry InFlightJournal::record(const StoreValue& post)
{
    auto& journal = m_store.listBox(boxName);
    const qint64 id = journal.add(post);
    return {id, journal.sequenceAt(journal.indexOfId(id))};
}

void InFlightJournal::clear(qint64 id)
{
    m_store.listBox(boxName).deleteById(id);
}

int InFlightJournal::recover(LocalStore& store)
{
    auto& journal = store.listBox(boxName);
    auto& queue = store.listBox(BoxNames::saveBoxName);
    int moved = 0;
    // Queued first, then cleared. A post queued before the crash but not yet cleared here
    // carries the same save order and is not queued twice.
    while (journal.length() > 0) {
        const qint64 sequence = journal.sequenceAt(0);
        if (!queuedWithSequence(queue, sequence)) {
            queue.add(journal.getAt(0), sequence);
            ++moved;
        }
        journal.deleteAt(0);
    }
    return moved;
}
