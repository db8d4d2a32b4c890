#include "ZaehlerWertListModel.h"

#include "views/RecordValues.h"

void ZaehlerWertListModel::setResponse(std::shared_ptr<const ZaehlerWertResponse> response)
{
    beginResetModel();
    m_response = std::move(response);
    endResetModel();
}

int ZaehlerWertListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_response ? 0 : int(m_response->zwList.size());
}

QVariant ZaehlerWertListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_response) {
        return {};
    }
    const ZaehlerWertModel& reading = m_response->zwList[std::size_t(index.row())];
    switch (role) {
    case DateRole:
        return variantOf(reading.date);
    case WertRole:
        return variantOf(reading.zWert);
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerWertListModel::roleNames() const
{
    return {{DateRole, "date"}, {WertRole, "zWert"}};
}
