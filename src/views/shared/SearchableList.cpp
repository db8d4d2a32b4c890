/*
 * Holds the state, message and offline note that the list screens share; the search defaults do
 * nothing.
 */
#include "SearchableList.h"

#include "views/shared/SortedRecordModel.h"

bool SearchableList::search(const QString& /*text*/, bool /*boxChoice*/)
{
    return false;
}

void SearchableList::clearSearch(bool /*boxChoice*/) {}

bool SearchableList::enterState(int state, bool loaded, const QString& message)
{
    // Example: state 2 with the same message and no new list repeats and returns false; loaded
    // true returns true even then.
    if (state == m_state && !loaded && message == m_message) {
        return false;
    }
    m_state = state;
    m_message = message;
    return true;
}

void SearchableList::setOfflineNote(const QString& note)
{
    if (note != m_offlineNote) {
        m_offlineNote = note;
        emit offlineNoteChanged();
    }
}

void SearchableList::refreshFacts()
{
    records()->refreshFacts();
}

#include "moc_SearchableList.cpp"
