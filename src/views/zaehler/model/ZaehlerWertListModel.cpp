/*
 * Keeps its own copy of a meter's readings for QML and edits it in place. showReading() puts a new
 * reading at the top, removeRow() takes one out and restoreRow() puts one back. Two side inputs
 * only change what the existing rows report: the dates still waiting to be sent, and the valid
 * period that decides which readings can be deleted.
 */
#include "ZaehlerWertListModel.h"

#include "views/shared/ModelRowValues.h"
#include "views/shared/RecordValues.h"
#include "views/zaehler/model/ReadingFormat.h"

#include <algorithm>

void ZaehlerWertListModel::setResponse(std::shared_ptr<const ZaehlerWertResponse> response)
{
    beginResetModel();
    // The list is copied, so later edits leave the response untouched; a null response empties the
    // model.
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
    // Only the first row is compared. A reading for the date already at the top replaces that row
    // and refreshes it; any other date becomes a new first row.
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
        // A reading without a date is looked up as the empty text.
        return m_waitingDates.contains(reading->date.value_or(QString()));
    case DeletableRole:
        return lockReason(*reading).isEmpty();
    case LockReasonRole:
        return lockReason(*reading);
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerWertListModel::roleNames() const
{
    return {{DateRole, "date"},       {WertRole, "zWert"},          {WertTextRole, "wertText"},
            {WaitingRole, "waiting"}, {DeletableRole, "deletable"}, {LockReasonRole, "lockReason"}};
}

QVariantMap ZaehlerWertListModel::get(int row) const
{
    // Rows outside the list give an empty map.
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
        // Only the waiting flag depends on these dates, so only that role is refreshed.
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {WaitingRole});
    }
}

void ZaehlerWertListModel::restoreRow(int row, const ZaehlerWertModel& reading)
{
    // A reading whose date is already listed is not added again, so putting the same reading back
    // twice keeps one row.
    const bool listed = std::any_of(m_rows.begin(), m_rows.end(),
                                    [&](const auto& shown) { return shown.date == reading.date; });
    if (listed) {
        return;
    }
    // The position is clamped into the list: row 5 with 3 rows inserts at 3, the end, and -1
    // inserts at 0.
    const int at = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, reading);
    endInsertRows();
    emit countChanged();
}

void ZaehlerWertListModel::setValidPeriod(const QDate& von, const QDate& bis)
{
    if (von == m_von && bis == m_bis) {
        return;
    }
    m_von = von;
    m_bis = bis;
    if (!m_rows.empty()) {
        // The period decides both deletable and the lock reason, so both roles are refreshed.
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {DeletableRole, LockReasonRole});
    }
}

QString ZaehlerWertListModel::lockReason(const ZaehlerWertModel& reading) const
{
    // A reading counts as deletable without a full period, without a date, or with a date not in
    // the form dd.MM.yyyy. Dates equal to either bound lie inside the period.
    if (!m_von.isValid() || !m_bis.isValid() || !reading.date) {
        return {};
    }
    const QDate date = QDate::fromString(*reading.date, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid() || (date >= m_von && date <= m_bis)) {
        return {};
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("Außerhalb des gültigen Zeitraums (%1 – %2): nicht löschbar")
        .arg(m_von.toString(format), m_bis.toString(format));
}

#include "moc_ZaehlerWertListModel.cpp"
