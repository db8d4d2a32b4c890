/*
 * Forwards header taps to the subclass's sort and refreshes the roles derived from row facts.
 */
#include "SortedRecordModel.h"

void SortedRecordModel::tapHeader(int column)
{
    const bool ascending = m_sort.tap(column);
    emit sortChanged();
    sort(column, ascending);
}

void SortedRecordModel::refreshFacts()
{
    if (!m_facts) {
        return;
    }
    m_facts->forget();
    if (rowCount() > 0) {
        // Only the fact roles are named, so views redraw those columns alone.
        emit dataChanged(index(0), index(rowCount() - 1), factRoles());
    }
    emit factsChanged();
}

#include "moc_SortedRecordModel.cpp"
