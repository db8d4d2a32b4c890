#pragma once

#include "views/shared/SortedRecordModel.h"
#include "views/shared/TableSort.h"

#include <memory>
#include <vector>

// A record list that shares the decoded answer instead of copying rows. A new answer shows its
// rows in the order received, while the sort column and flag stay as they are.
template <class Record> class SortedRecordList : public SortedRecordModel
{
public:
    using SortedRecordModel::SortedRecordModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    // The record shown in a row, nullptr outside the rows.
    const Record* at(int row) const
    {
        if (!m_records || row < 0 || std::size_t(row) >= m_rows.size()) {
            return nullptr;
        }
        const auto index = std::size_t(m_rows[std::size_t(row)]);
        return index < m_records->size() ? &(*m_records)[index] : nullptr;
    }

    void sort(int column, bool ascending) override
    {
        if (!m_records) {
            return;
        }
        beginResetModel();
        sortRows<Record>(
            m_rows, *m_records, ascending,
            [this, column](const Record& a, const Record& b) { return compare(a, b, column); });
        endResetModel();
    }

protected:
    // owner keeps the records alive; without an owner the list is empty.
    void setRecords(std::shared_ptr<const void> owner, const std::vector<Record>* records)
    {
        beginResetModel();
        forgetFacts();
        m_owner = std::move(owner);
        m_records = m_owner ? records : nullptr;
        m_rows = receivedOrder(m_records ? m_records->size() : 0);
        endResetModel();
        emit countChanged();
    }

    // Three-way order of two records by a column's rule. By default all are equal: a list
    // without a table header keeps the order received.
    virtual int compare(const Record& /*a*/, const Record& /*b*/, int /*column*/) const
    {
        return 0;
    }

private:
    std::shared_ptr<const void> m_owner;
    const std::vector<Record>* m_records = nullptr;
    std::vector<int> m_rows;
};
