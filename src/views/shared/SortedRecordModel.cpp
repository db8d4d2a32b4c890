#include "SortedRecordModel.h"

void SortedRecordModel::tapHeader(int column)
{
    const bool ascending = m_sort.tap(column);
    emit sortChanged();
    sort(column, ascending);
}
