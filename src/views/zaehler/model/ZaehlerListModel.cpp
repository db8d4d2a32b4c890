#include "ZaehlerListModel.h"

#include "views/RecordValues.h"

void ZaehlerListModel::setMeters(std::shared_ptr<const void> owner,
                                 const std::vector<ZaehlerModel>* meters)
{
    beginResetModel();
    m_owner = std::move(owner);
    m_meters = m_owner ? meters : nullptr;
    endResetModel();
}

int ZaehlerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_meters ? 0 : int(m_meters->size());
}

QVariant ZaehlerListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_meters) {
        return {};
    }
    const ZaehlerModel& meter = (*m_meters)[std::size_t(index.row())];
    switch (role) {
    case IdentRole:
        return variantOf(meter.ident);
    case NrRole:
        return variantOf(meter.nr);
    case ZNrRole:
        return variantOf(meter.zNr);
    case TypRole:
        return variantOf(meter.typ);
    case RaumRole:
        return variantOf(meter.raum);
    case NeuRole:
        return variantOf(meter.neu);
    case DatumRole:
        return variantOf(meter.datum);
    case StatusRole:
        return meter.status;
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerListModel::roleNames() const
{
    return {{IdentRole, "ident"}, {NrRole, "nr"},   {ZNrRole, "zNr"},     {TypRole, "typ"},
            {RaumRole, "raum"},   {NeuRole, "neu"}, {DatumRole, "datum"}, {StatusRole, "status"}};
}
