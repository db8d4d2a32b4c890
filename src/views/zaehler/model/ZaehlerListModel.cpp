/*
 * Exposes a list of meters to QML, with both the raw optional fields and ready texts for the meter
 * cards. A single flag, propertyMeters, switches the value label and the rounding of the value
 * text. data() serves single roles and rowAt() serves a whole row; both build their texts through
 * the same helpers, so the two agree.
 */
#include "ZaehlerListModel.h"

#include "views/shared/RecordValues.h"
#include "views/zaehler/model/ReadingFormat.h"

namespace {
QString nrText(const ZaehlerModel& meter)
{
    return meter.nr ? QString::number(*meter.nr) : QStringLiteral("---");
}

QString datumText(const ZaehlerModel& meter)
{
    // A missing date shows as "Null", not as "---".
    return meter.datum.value_or(QStringLiteral("Null"));
}
} // namespace

void ZaehlerListModel::setMeters(std::shared_ptr<const void> owner,
                                 const std::vector<ZaehlerModel>* meters)
{
    setRecords(std::move(owner), meters);
}

void ZaehlerListModel::setPropertyMeters(bool propertyMeters)
{
    // An unchanged flag emits nothing. Otherwise only the two roles built from the flag are
    // refreshed across all rows, and none at all for an empty list, where index(0) would be
    // invalid.
    if (m_propertyMeters == propertyMeters) {
        return;
    }
    m_propertyMeters = propertyMeters;
    if (rowCount() > 0) {
        emit dataChanged(index(0), index(rowCount() - 1), {WertLabelRole, WertTextRole});
    }
    emit propertyMetersChanged();
}

QString ZaehlerListModel::wertLabel() const
{
    return m_propertyMeters ? QStringLiteral("Neu") : QStringLiteral("Wert");
}

QVariant ZaehlerListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const ZaehlerModel* record = at(index.row());
    if (!record) {
        return {};
    }
    const ZaehlerModel& meter = *record;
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
        return nrText(meter);
    case ZNrTextRole:
        return ReadingFormat::orDashes(meter.zNr);
    case TypTextRole:
        return ReadingFormat::orDashes(meter.typ);
    case DatumTextRole:
        return datumText(meter);
    case WertLabelRole:
        return wertLabel();
    case WertTextRole:
        // Example: a flat meter with 1234.56789 shows "1234,568"; with propertyMeters set, it
        // shows "1234,56789".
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

MeterRow ZaehlerListModel::rowAt(int row) const
{
    const ZaehlerModel* meter = at(row);
    if (!meter) {
        // Outside the rows a default MeterRow is returned; only found rows set valid.
        return {};
    }
    // Every field is filled the same way data() fills it, so a row read whole matches the single
    // roles.
    MeterRow values;
    values.valid = true;
    values.ident = meter->ident.value_or(QString());
    values.nr = variantOf(meter->nr);
    values.zNr = meter->zNr.value_or(QString());
    values.typ = meter->typ.value_or(QString());
    values.raum = meter->raum.value_or(QString());
    values.neu = variantOf(meter->neu);
    values.datum = meter->datum.value_or(QString());
    values.status = meter->status;
    values.raumText = ReadingFormat::orDashes(meter->raum);
    values.nrText = nrText(*meter);
    values.zNrText = ReadingFormat::orDashes(meter->zNr);
    values.typText = ReadingFormat::orDashes(meter->typ);
    values.datumText = datumText(*meter);
    values.wertLabel = wertLabel();
    values.wertText = ReadingFormat::meterValueText(meter->neu, m_propertyMeters);
    return values;
}

int ZaehlerListModel::rowOf(const QString& ident) const
{
    // Linear scan from the top. The first match wins, and a meter without an ident never matches.
    for (int row = 0; row < rowCount(); ++row) {
        if (at(row)->ident == ident) {
            return row;
        }
    }
    return -1;
}

#include "moc_ZaehlerListModel.cpp"
