#include "WohnungListModel.h"

#include "views/shared/ModelRowValues.h"
#include "views/shared/RecordValues.h"

#include <limits>

void WohnungListModel::setResponse(std::shared_ptr<const WohnungResponse> response)
{
    beginResetModel();
    m_response = std::move(response);
    m_rows = receivedOrder(m_response ? m_response->wohnung.size() : 0);
    endResetModel();
    emit countChanged();
}

int WohnungListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

const WohnungModel* WohnungListModel::at(int row) const
{
    if (!m_response || row < 0 || std::size_t(row) >= m_rows.size()) {
        return nullptr;
    }
    const auto index = std::size_t(m_rows[std::size_t(row)]);
    return index < m_response->wohnung.size() ? &m_response->wohnung[index] : nullptr;
}

QVariant WohnungListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const WohnungModel* record = at(index.row());
    if (!record) {
        return {};
    }
    const WohnungModel& flat = *record;
    switch (role) {
    case IdentRole:
        return variantOf(flat.ident);
    case NrRole:
        return variantOf(flat.nr);
    case LageRole:
        return variantOf(flat.lage);
    case NutzerRole:
        return variantOf(flat.nutzer);
    case StatusRole:
        return flat.status;
    case NrTextRole:
        return flat.nr ? QString::number(*flat.nr) : QString();
    case NutzerTextRole:
        return flat.nutzer.value_or(QStringLiteral("Null"));
    default:
        return {};
    }
}

QHash<int, QByteArray> WohnungListModel::roleNames() const
{
    return {{IdentRole, "ident"},          {NrRole, "nr"},         {LageRole, "lage"},
            {NutzerRole, "nutzer"},        {StatusRole, "status"}, {NrTextRole, "nrText"},
            {NutzerTextRole, "nutzerText"}};
}

QVariantMap WohnungListModel::get(int row) const
{
    return at(row) ? modelRowValues(*this, row) : QVariantMap();
}

void WohnungListModel::tapHeader(int column)
{
    const bool ascending = m_sort.tap(column);
    emit sortChanged();
    sort(column, ascending);
}

void WohnungListModel::sort(int column, bool ascending)
{
    if (!m_response) {
        return;
    }
    beginResetModel();
    sortRows<WohnungModel>(m_rows, m_response->wohnung, ascending,
                           [column](const WohnungModel& a, const WohnungModel& b) {
                               switch (column) {
                               case NrColumn: {
                                   const int left = a.nr.value_or(std::numeric_limits<int>::min());
                                   const int right = b.nr.value_or(std::numeric_limits<int>::min());
                                   return left < right ? -1 : (left > right ? 1 : 0);
                               }
                               case LageColumn:
                                   return compareText(a.lage, b.lage);
                               default:
                                   return compareText(a.nutzer, b.nutzer);
                               }
                           });
    endResetModel();
}
