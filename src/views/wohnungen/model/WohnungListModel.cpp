/*
 * Feeds the flat records of a WohnungResponse to the sorted-list base and turns each record into
 * QML roles. Progress figures come from the base's rowFacts per flat ident. factsChanged makes
 * totalProgress re-read after every new response. The base calls compare per column to sort rows
 * in place.
 */
#include "WohnungListModel.h"

#include "views/shared/RecordValues.h"

#include <limits>

void WohnungListModel::setResponse(std::shared_ptr<const WohnungResponse> response)
{
    // A null response gives null records and empties the list. The shared pointer is passed along
    // with the raw pointer into it, which keeps the flats alive while they are shown.
    const auto* flats = response ? &response->wohnung : nullptr;
    setRecords(std::move(response), flats);
    emit factsChanged();
}

QVariant WohnungListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or a row without a record, yields an empty QVariant for every role.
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
        return FlatRow::nrTextOf(flat);
    case NutzerTextRole:
        return FlatRow::nutzerTextOf(flat);
    // With no facts the text is empty. A flat without an ident is looked up under an empty string.
    case ProgressRole:
        return rowFacts() ? ListRowFacts::figureText(
                                rowFacts()->flatFigure(flat.ident.value_or(QString())))
                          : QString();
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
            {StatusRole, "status"},
            {NrTextRole, "nrText"},
            {NutzerTextRole, "nutzerText"},
            {ProgressRole, "progress"}};
}

QString WohnungListModel::totalProgress() const
{
    if (!rowFacts() || rowCount() == 0) {
        return {};
    }
    RoundFigure total;
    for (int row = 0; row < rowCount(); ++row) {
        const auto figure = rowFacts()->flatFigure(at(row)->ident.value_or(QString()));
        // A single flat with an unknown figure makes the whole total unknown, rather than giving a
        // partial sum. For example, flats of 3/5 and 9/15 add up to read 12 and total 20.
        if (!figure) {
            return {};
        }
        total.read += figure->read;
        total.total += figure->total;
    }
    return ListRowFacts::figureText(total);
}

FlatRow WohnungListModel::rowAt(int row) const
{
    const WohnungModel* flat = at(row);
    return flat ? FlatRow::of(*flat) : FlatRow();
}

int WohnungListModel::compare(const WohnungModel& a, const WohnungModel& b, int column) const
{
    switch (column) {
    case NrColumn: {
        // An absent number counts as the smallest int, so it sorts first. Comparing with < and >
        // instead of subtracting avoids an overflow: min minus a positive number would overflow.
        const int left = a.nr.value_or(std::numeric_limits<int>::min());
        const int right = b.nr.value_or(std::numeric_limits<int>::min());
        return left < right ? -1 : (left > right ? 1 : 0);
    }
    case LageColumn:
        return compareText(a.lage, b.lage);
    // Every column other than Nr and Lage, including NutzerColumn, compares by user.
    default:
        return compareText(a.nutzer, b.nutzer);
    }
}

#include "moc_WohnungListModel.cpp"
