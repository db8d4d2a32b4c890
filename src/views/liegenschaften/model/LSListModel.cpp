#include "LSListModel.h"

#include "views/shared/ModelRowValues.h"
#include "views/shared/RecordValues.h"

void LSListModel::setResponse(std::shared_ptr<const LSResponse> response)
{
    beginResetModel();
    m_response = std::move(response);
    m_rows = receivedOrder(m_response ? m_response->ls.size() : 0);
    endResetModel();
    emit countChanged();
}

int LSListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

const LSModel* LSListModel::at(int row) const
{
    if (!m_response || row < 0 || std::size_t(row) >= m_rows.size()) {
        return nullptr;
    }
    const auto index = std::size_t(m_rows[std::size_t(row)]);
    return index < m_response->ls.size() ? &m_response->ls[index] : nullptr;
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
        return property.plz.value_or(QString()) + QLatin1Char(' ') +
               property.ort.value_or(QString());
    case ZeitraumRole:
        return property.abrVon.value_or(QString()) + QStringLiteral(" - ") +
               property.abrBis.value_or(QString());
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

QVariantMap LSListModel::get(int row) const
{
    return at(row) ? modelRowValues(*this, row) : QVariantMap();
}

void LSListModel::tapHeader(int column)
{
    const bool ascending = m_sort.tap(column);
    emit sortChanged();
    sort(column, ascending);
}

void LSListModel::sort(int column, bool ascending)
{
    if (!m_response) {
        return;
    }
    beginResetModel();
    sortRows<LSModel>(
        m_rows, m_response->ls, ascending, [column](const LSModel& a, const LSModel& b) {
            return column == NrColumn ? compareText(a.nr, b.nr) : compareText(a.strasse, b.strasse);
        });
    endResetModel();
}
