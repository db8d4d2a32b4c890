/*
 * Holds chart rows that are only replaced as a whole; views read them through roles or the
 * by-index accessors, and sum adds every value.
 */
#include "views/box/model/ChartRowsModel.h"

void ChartRowsModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Emitted after every reset, even when count and sum stay the same, so both properties are
    // reread.
    emit rowsChanged();
}

qint64 ChartRowsModel::sum() const
{
    qint64 total = 0;
    for (const Row& row : m_rows) {
        // The total is qint64 like each value.
        total += row.value;
    }
    return total;
}

QString ChartRowsModel::labelAt(int row) const
{
    // Out-of-range rows give defaults: an empty label, 0.0 and an invalid colour.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).label : QString();
}

double ChartRowsModel::valueAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? double(m_rows.at(row).value) : 0.0;
}

QColor ChartRowsModel::colorAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).color : QColor();
}

int ChartRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChartRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    case ColorRole:
        return row.color;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChartRowsModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}, {ColorRole, "color"}};
}

#include "moc_ChartRowsModel.cpp"
