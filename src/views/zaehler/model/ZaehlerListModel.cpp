#include "ZaehlerListModel.h"

#include "views/shared/ModelRowValues.h"
#include "views/shared/RecordValues.h"
#include "views/zaehler/model/ReadingFormat.h"

void ZaehlerListModel::setMeters(std::shared_ptr<const void> owner,
                                 const std::vector<ZaehlerModel>* meters)
{
    beginResetModel();
    m_owner = std::move(owner);
    m_meters = m_owner ? meters : nullptr;
    endResetModel();
    emit countChanged();
}

void ZaehlerListModel::setPropertyMeters(bool propertyMeters)
{
    if (m_propertyMeters == propertyMeters) {
        return;
    }
    m_propertyMeters = propertyMeters;
    if (rowCount() > 0) {
        emit dataChanged(index(0), index(rowCount() - 1), {WertLabelRole, WertTextRole});
    }
    emit propertyMetersChanged();
}

int ZaehlerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_meters ? 0 : int(m_meters->size());
}

const ZaehlerModel* ZaehlerListModel::at(int row) const
{
    if (!m_meters || row < 0 || std::size_t(row) >= m_meters->size()) {
        return nullptr;
    }
    return &(*m_meters)[std::size_t(row)];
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
    case RaumTextRole:
        return ReadingFormat::orDashes(meter.raum);
    case NrTextRole:
        return meter.nr ? QString::number(*meter.nr) : QStringLiteral("---");
    case ZNrTextRole:
        return ReadingFormat::orDashes(meter.zNr);
    case TypTextRole:
        return ReadingFormat::orDashes(meter.typ);
    case DatumTextRole:
        return meter.datum.value_or(QStringLiteral("Null"));
    case WertLabelRole:
        return m_propertyMeters ? QStringLiteral("Neu") : QStringLiteral("Wert");
    case WertTextRole:
        return ReadingFormat::meterValueText(meter.neu, m_propertyMeters);
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerListModel::roleNames() const
{
    return {{IdentRole, "ident"},
            {NrRole, "nr"},
            {ZNrRole, "zNr"},
            {TypRole, "typ"},
            {RaumRole, "raum"},
            {NeuRole, "neu"},
            {DatumRole, "datum"},
            {StatusRole, "status"},
            {RaumTextRole, "raumText"},
            {NrTextRole, "nrText"},
            {ZNrTextRole, "zNrText"},
            {TypTextRole, "typText"},
            {DatumTextRole, "datumText"},
            {WertLabelRole, "wertLabel"},
            {WertTextRole, "wertText"}};
}

QVariantMap ZaehlerListModel::get(int row) const
{
    return at(row) ? modelRowValues(*this, row) : QVariantMap();
}
