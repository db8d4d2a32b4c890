#include "InFlightJournal.h"

#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "utilities/BoxNames.h"

InFlightJournal::InFlightJournal(LocalStore& store) : m_store(store) {}

qint64 InFlightJournal::record(const StoreValue& post)
{
    return m_store.listBox(boxName).add(post);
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
    // Queued first, then cleared: a crash in between sends the post twice, which the service's
    // upsert makes harmless, but never loses it.
    while (journal.length() > 0) {
        queue.add(journal.getAt(0));
        journal.deleteAt(0);
        ++moved;
    }
    return moved;
}
