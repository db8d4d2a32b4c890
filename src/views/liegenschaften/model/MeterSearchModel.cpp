/*
 * Holds the meters found by a number search and turns each one into display texts for QML, and
 * into a MeterHitRow that opens its reading screen. setHits replaces all rows with a model reset
 * and then announces the new count.
 */
#include "MeterSearchModel.h"

namespace {
QString propertyText(const LSModel& property)
{
    // Missing parts become "": nr 1001, no strasse, plz 10969 and ort Berlin give "1001 · , 10969
    // Berlin".
    return QStringLiteral("%1 · %2, %3 %4")
        .arg(property.nr.value_or(QString()), property.strasse.value_or(QString()),
             property.plz.value_or(QString()), property.ort.value_or(QString()));
}

QString placeText(const MeterHit& hit)
{
    // A hit without a flat is a meter of the property itself.
    if (!hit.flat) {
        return QStringLiteral("Liegenschaftszähler");
    }
    // A flat without nr is shown as "Wohnung 0". lage is appended only when it is present and not
    // empty.
    QString text = QStringLiteral("Wohnung %1").arg(hit.flat->nr ? *hit.flat->nr : 0);
    if (hit.flat->lage && !hit.flat->lage->isEmpty()) {
        text += QStringLiteral(" · ") + *hit.flat->lage;
    }
    return text;
}
} // namespace

void MeterSearchModel::setHits(std::vector<MeterHit> hits)
{
    beginResetModel();
    m_hits = std::move(hits);
    endResetModel();
    // count reads rowCount, so it is announced only after the reset has finished.
    emit countChanged();
}

int MeterSearchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant MeterSearchModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const MeterHit& hit = m_hits[std::size_t(index.row())];
    switch (role) {
    case NumberRole:
        // Shows zNr, falls back to ident, and then to "".
        return hit.meter.zNr.value_or(hit.meter.ident.value_or(QString()));
    case TypRole:
        return hit.meter.typ.value_or(QString());
    case RaumRole:
        return hit.meter.raum.value_or(QString());
    case PropertyRole:
        return propertyText(hit.property);
    case PlaceRole:
        return placeText(hit);
    default:
        return {};
    }
}

QHash<int, QByteArray> MeterSearchModel::roleNames() const
{
    return {{NumberRole, "number"},
            {TypRole, "typ"},
            {RaumRole, "raum"},
            {PropertyRole, "propertyText"},
            {PlaceRole, "placeText"}};
}

MeterHitRow MeterSearchModel::rowAt(int row) const
{
    // An out-of-range row gives the default row, which has valid false.
    if (row < 0 || std::size_t(row) >= m_hits.size()) {
        return {};
    }
    const MeterHit& hit = m_hits[std::size_t(row)];
    MeterHitRow values;
    values.valid = true;
    values.lsProperty = PropertyRow::of(hit.property);
    if (hit.flat) {
        values.flat = FlatRow::of(*hit.flat);
    }
    // propertyMeter is true exactly when flat is left invalid.
    values.propertyMeter = !hit.flat;
    values.ident = hit.meter.ident.value_or(QString());
    return values;
}

#include "moc_MeterSearchModel.cpp"
