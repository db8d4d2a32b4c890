#include "LSListModel.h"

#include "views/shared/RecordValues.h"

namespace {
QString plzOrt(const LSModel& property)
{
    return property.plz.value_or(QString()) + QLatin1Char(' ') + property.ort.value_or(QString());
}

QString zeitraum(const LSModel& property)
{
    return property.abrVon.value_or(QString()) + QStringLiteral(" - ") +
           property.abrBis.value_or(QString());
}
} // namespace

void LSListModel::setResponse(std::shared_ptr<const LSResponse> response)
{
    const auto* properties = response ? &response->ls : nullptr;
    setRecords(std::move(response), properties);
}

QVariant LSListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const LSModel* record = at(index.row());
    if (!record) {
        return {};
    }
    const LSModel& property = *record;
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
    case AbrVonRole:
        return variantOf(property.abrVon);
    case AbrBisRole:
        return variantOf(property.abrBis);
    case PlzOrtRole:
        return plzOrt(property);
    case ZeitraumRole:
        return zeitraum(property);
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
            {HatBoxDPRole, "hatBoxDP"},
            {AbrVonRole, "abrVon"},
            {AbrBisRole, "abrBis"},
            {PlzOrtRole, "plzOrt"},
            {ZeitraumRole, "zeitraum"}};
}

PropertyRow LSListModel::rowAt(int row) const
{
    const LSModel* property = at(row);
    if (!property) {
        return {};
    }
    PropertyRow values;
    values.valid = true;
    values.nr = property->nr.value_or(QString());
    values.ident = property->ident.value_or(QString());
    values.strasse = property->strasse.value_or(QString());
    values.plz = property->plz.value_or(QString());
    values.ort = property->ort.value_or(QString());
    values.status = property->status;
    values.hatZaehlerLS = property->hatZaehlerLS.value_or(false);
    values.hatBoxDP = property->hatBoxDP.value_or(false);
    values.abrVon = property->abrVon.value_or(QString());
    values.abrBis = property->abrBis.value_or(QString());
    values.plzOrt = plzOrt(*property);
    values.zeitraum = zeitraum(*property);
    return values;
}

int LSListModel::compare(const LSModel& a, const LSModel& b, int column) const
{
    return column == NrColumn ? compareText(a.nr, b.nr) : compareText(a.strasse, b.strasse);
}
