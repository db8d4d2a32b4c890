#include "WohnungListModel.h"

#include "views/shared/RecordValues.h"

#include <limits>

namespace {
QString nrText(const WohnungModel& flat)
{
    return flat.nr ? QString::number(*flat.nr) : QString();
}

QString nutzerText(const WohnungModel& flat)
{
    return flat.nutzer.value_or(QStringLiteral("Null"));
}
} // namespace

void WohnungListModel::setResponse(std::shared_ptr<const WohnungResponse> response)
{
    const auto* flats = response ? &response->wohnung : nullptr;
    setRecords(std::move(response), flats);
}

QVariant WohnungListModel::data(const QModelIndex& index, int role) const
{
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
        return nrText(flat);
    case NutzerTextRole:
        return nutzerText(flat);
    default:
        return {};
    }
}

QHash<int, QByteArray> WohnungListModel::roleNames() const
{
    return {{IdentRole, "ident"},          {NrRole, "nr"},         {LageRole, "lage"},
            {NutzerRole, "nutzer"},        {StatusRole, "status"}, {NrTextRole, "nrText"},
            {NutzerTextRole, "nutzerText"}};
}

FlatRow WohnungListModel::rowAt(int row) const
{
    const WohnungModel* flat = at(row);
    if (!flat) {
        return {};
    }
    FlatRow values;
    values.valid = true;
    values.ident = flat->ident.value_or(QString());
    values.nr = variantOf(flat->nr);
    values.lage = flat->lage.value_or(QString());
    values.nutzer = flat->nutzer.value_or(QString());
    values.status = flat->status;
    values.nrText = nrText(*flat);
    values.nutzerText = nutzerText(*flat);
    return values;
}

int WohnungListModel::compare(const WohnungModel& a, const WohnungModel& b, int column) const
{
    switch (column) {
    case NrColumn: {
        const int left = a.nr.value_or(std::numeric_limits<int>::min());
        const int right = b.nr.value_or(std::numeric_limits<int>::min());
        return left < right ? -1 : (left > right ? 1 : 0);
    }
    case LageColumn:
        return compareText(a.lage, b.lage);
    default:
        return compareText(a.nutzer, b.nutzer);
    }
}
