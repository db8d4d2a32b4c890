/*
 * Table model of the named devices a scan found. setResults replaces all rows, drops results with
 * an empty name, and emits countChanged only when the row count differs. tapHeader sorts the
 * current rows in place by signal level or by name, in the direction m_sort gives. A later
 * setResults puts the rows back in the central's order.
 */
#include "views/bluetooth/model/BleScanTableModel.h"

#include <algorithm>

void BleScanTableModel::setResults(const QList<BleScanResult>& results)
{
    // The count is taken before the reset, so countChanged fires only on a real change: three rows
    // replaced by three others emit nothing.
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows.clear();
    std::copy_if(results.begin(), results.end(), std::back_inserter(m_rows),
                 [](const BleScanResult& result) { return !result.device.name.isEmpty(); });
    endResetModel();
    if (before != int(m_rows.size())) {
        emit countChanged();
    }
}

void BleScanTableModel::tapHeader(int column)
{
    // The sort direction is whatever m_sort.tap returns for the tapped column.
    m_ascending = m_sort.tap(column);
    const bool ascending = m_ascending;
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [column, ascending](const BleScanResult& a, const BleScanResult& b) {
                         // Three-way comparison. For RSSI -70 against -50 the order is -1, so an
                         // ascending sort puts -70 first. Any column other than Pegel sorts by
                         // name.
                         const int order = column == Pegel
                                               ? (a.rssi > b.rssi) - (a.rssi < b.rssi)
                                               : QString::compare(a.device.name, b.device.name);
                         // stable_sort keeps rows with equal keys in their previous order.
                         return ascending ? order < 0 : order > 0;
                     });
    endResetModel();
    emit sortChanged();
}

int BleScanTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BleScanTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects an index that a reset has left out of range.
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const BleScanResult& row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.device.name;
    case DeviceIdRole:
        return row.device.id;
    case RssiRole:
        return row.rssi;
    default:
        return {};
    }
}

QHash<int, QByteArray> BleScanTableModel::roleNames() const
{
    return {{NameRole, "name"}, {DeviceIdRole, "deviceId"}, {RssiRole, "rssi"}};
}

#include "moc_BleScanTableModel.cpp"
