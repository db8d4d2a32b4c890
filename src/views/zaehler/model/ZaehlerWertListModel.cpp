#include "ZaehlerWertListModel.h"

#include "views/shared/ModelRowValues.h"
#include "views/shared/RecordValues.h"
#include "views/zaehler/model/ReadingFormat.h"

void ZaehlerWertListModel::setResponse(std::shared_ptr<const ZaehlerWertResponse> response)
{
    beginResetModel();
    m_rows = response ? response->zwList : std::vector<ZaehlerWertModel>();
    endResetModel();
    emit countChanged();
}

int ZaehlerWertListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

const ZaehlerWertModel* ZaehlerWertListModel::at(int row) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size()) {
        return nullptr;
    }
    return &m_rows[std::size_t(row)];
}

void ZaehlerWertListModel::showReading(const QString& date, double value)
{
    const ZaehlerWertModel reading{date, value};
    if (!m_rows.empty() && m_rows.front().date == date) {
        m_rows.front() = reading;
        emit dataChanged(index(0), index(0));
        return;
    }
    beginInsertRows({}, 0, 0);
    m_rows.insert(m_rows.begin(), reading);
    endInsertRows();
    emit countChanged();
}

QVariant ZaehlerWertListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const ZaehlerWertModel* reading = at(index.row());
    if (!reading) {
        return {};
    }
    switch (role) {
    case DateRole:
        return variantOf(reading->date);
    case WertRole:
        return variantOf(reading->zWert);
    case WertTextRole:
        return ReadingFormat::meterValueText(reading->zWert, false);
    case WaitingRole:
        return m_waitingDates.contains(reading->date.value_or(QString()));
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerWertListModel::roleNames() const
{
    return {{DateRole, "date"},
            {WertRole, "zWert"},
            {WertTextRole, "wertText"},
            {WaitingRole, "waiting"}};
}

QVariantMap ZaehlerWertListModel::get(int row) const
{
    return at(row) ? modelRowValues(*this, row) : QVariantMap();
}

void ZaehlerWertListModel::removeRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    emit countChanged();
}

void ZaehlerWertListModel::setWaitingDates(QSet<QString> dates)
{
    if (dates == m_waitingDates) {
        return;
    }
    m_waitingDates = std::move(dates);
    if (!m_rows.empty()) {
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {WaitingRole});
    }
}
