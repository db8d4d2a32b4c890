#include "LSListModel.h"

#include "views/RecordValues.h"

void LSListModel::setResponse(std::shared_ptr<const LSResponse> response)
{
    beginResetModel();
    m_response = std::move(response);
    endResetModel();
}

int LSListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_response ? 0 : int(m_response->ls.size());
}

QVariant LSListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_response) {
        return {};
    }
    const LSModel& property = m_response->ls[std::size_t(index.row())];
    switch (role) {
    case NrRole:
        return variantOf(property.nr);
    case IdentRole:
        return variantOf(property.ident);
    case StrasseRole:
        return variantOf(property.strasse);
    case PlzRole:
        return variantOf(property.plz);
    case OrtRole:
        return variantOf(property.ort);
    case StatusRole:
        return property.status;
    case HatZaehlerLSRole:
        return variantOf(property.hatZaehlerLS);
    case HatBoxDPRole:
        return variantOf(property.hatBoxDP);
    default:
        return {};
    }
}

QHash<int, QByteArray> LSListModel::roleNames() const
{
    return {{NrRole, "nr"},
            {IdentRole, "ident"},
            {StrasseRole, "strasse"},
            {PlzRole, "plz"},
            {OrtRole, "ort"},
            {StatusRole, "status"},
            {HatZaehlerLSRole, "hatZaehlerLS"},
            {HatBoxDPRole, "hatBoxDP"}};
}
