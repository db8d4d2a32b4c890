#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// The sort rule of the property and flat tables: the table marks a sort
// column with a direction flag (false at start). A header tap sorts ascending when the tapped
// column is not the sort column, else in the direction opposite to the flag; the tapped column
// becomes the sort column and the flag is inverted on every tap.
struct TableSort
{
    int column = 0;
    bool flag = false;

    // Records the tap and answers the direction the rows are to be sorted in.
    bool tap(int tapped)
    {
        const bool ascending = tapped != column ? true : !flag;
        column = tapped;
        flag = !flag;
        return ascending;
    }
};

// Text order as the tables use it: UTF-16 code units, case-sensitive; an absent text sorts as "".
inline int compareText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return QString::compare(a.value_or(QString()), b.value_or(QString()), Qt::CaseSensitive);
}

// Sorts the row order (indices into the records) by a three-way comparison of records; stable,
// no secondary key.
template <class Record>
void sortRows(std::vector<int>& rows, const std::vector<Record>& records, bool ascending,
              const std::function<int(const Record&, const Record&)>& compare)
{
    std::stable_sort(rows.begin(), rows.end(), [&](int left, int right) {
        const int order = compare(records[std::size_t(left)], records[std::size_t(right)]);
        return ascending ? order < 0 : order > 0;
    });
}

// 0, 1, ... n-1: the order received.
inline std::vector<int> receivedOrder(std::size_t count)
{
    std::vector<int> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows[i] = int(i);
    }
    return rows;
}
