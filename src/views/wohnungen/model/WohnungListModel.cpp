#include "WohnungListModel.h"

#include "views/RecordValues.h"

void WohnungListModel::setResponse(std::shared_ptr<const WohnungResponse> response)
{
    beginResetModel();
    m_response = std::move(response);
    endResetModel();
}

int WohnungListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_response ? 0 : int(m_response->wohnung.size());
}

QVariant WohnungListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_response) {
        return {};
    }
    const WohnungModel& flat = m_response->wohnung[std::size_t(index.row())];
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
    default:
        return {};
    }
}

QHash<int, QByteArray> WohnungListModel::roleNames() const
{
    return {{IdentRole, "ident"},
            {NrRole, "nr"},
            {LageRole, "lage"},
            {NutzerRole, "nutzer"},
            {StatusRole, "status"}};
}
