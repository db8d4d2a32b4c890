/*
 * Presents the property records of an LSResponse to QML as roles. Plain fields go out through
 * variantOf, the combined place and period texts through PropertyRow helpers, and the progress and
 * offline marks are looked up in the row facts by the property's nr. Sorting compares text, either
 * by nr or by strasse, whenever the SortedRecordList base asks for an order.
 */
#include "LSListModel.h"

#include "views/shared/RecordValues.h"

void LSListModel::setResponse(std::shared_ptr<const LSResponse> response)
{
    // The address of response->ls is taken before the move, because response is empty afterwards;
    // a null response passes null records and so clears the list.
    const auto* properties = response ? &response->ls : nullptr;
    setRecords(std::move(response), properties);
}

QVariant LSListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    // A row that at() has no record for yields an empty value instead of a dereference.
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
        // status is returned as stored, without going through variantOf.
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
        return PropertyRow::plzOrtOf(property);
    case ZeitraumRole:
        return PropertyRow::zeitraumOf(property);
    case ProgressRole:
    case OfflineMarkRole:
    case OfflineMarkShortRole:
        return factOf(property, role);
    default:
        return {};
    }
}

QString LSListModel::factOf(const LSModel& property, int role) const
{
    // Without row facts, all three fact roles read as "".
    ListRowFacts* facts = rowFacts();
    if (!facts) {
        return {};
    }
    // A property without nr is looked up under "".
    const QString nr = property.nr.value_or(QString());
    switch (role) {
    case ProgressRole:
        return ListRowFacts::figureText(facts->propertyFigure(nr));
    case OfflineMarkRole:
        return ListRowFacts::markText(facts->offlineMark(nr));
    default:
        // Only OfflineMarkShortRole reaches this branch, since data forwards just the three fact
        // roles.
        return ListRowFacts::shortMarkText(facts->offlineMark(nr));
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
            {ZeitraumRole, "zeitraum"},
            {ProgressRole, "progress"},
            {OfflineMarkRole, "offlineMark"},
            {OfflineMarkShortRole, "offlineMarkShort"}};
}

PropertyRow LSListModel::rowAt(int row) const
{
    const LSModel* property = at(row);
    return property ? PropertyRow::of(*property) : PropertyRow();
}

int LSListModel::compare(const LSModel& a, const LSModel& b, int column) const
{
    // Every column other than NrColumn, AdresseColumn included, sorts by strasse.
    return column == NrColumn ? compareText(a.nr, b.nr) : compareText(a.strasse, b.strasse);
}

#include "moc_LSListModel.cpp"
