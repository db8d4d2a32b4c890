/*
 * Presents the offline queue's readings to QML as one flat list in property groups. setRows()
 * orders the rows and resets the model. data() derives each text from the row's write, its queue
 * state and its labels, and marks the first row of each property so that the group can be headed.
 */
#include "PendingReadingsModel.h"

#include "views/zaehler/model/ReadingFormat.h"

#include <QHash>

#include <algorithm>

namespace {
QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString stateKind(QueuedPostState::Kind kind)
{
    switch (kind) {
    case QueuedPostState::Kind::Sending:
        return QStringLiteral("sending");
    case QueuedPostState::Kind::Refused:
        return QStringLiteral("refused");
    case QueuedPostState::Kind::Waiting:
        break;
    }
    // Waiting, and any value not listed above, give "waiting".
    return QStringLiteral("waiting");
}

QString stateText(const QueuedPostState& state)
{
    switch (state.kind) {
    case QueuedPostState::Kind::Sending:
        return QStringLiteral("Wird gesendet …");
    case QueuedPostState::Kind::Refused:
        return QStringLiteral("Vom Dienst abgelehnt am ") + timeText(state.refusedAt);
    case QueuedPostState::Kind::Waiting:
        break;
    }
    // A waiting reading with a recorded delivery failure shows that failure and its time; one
    // without a failure gets the plain waiting text.
    if (state.failure.isEmpty()) {
        return QStringLiteral("Wartet, noch nicht gesendet");
    }
    return QStringLiteral("Wartet – %1 (%2)").arg(state.failure, timeText(state.failureAt));
}
} // namespace

void PendingReadingsModel::setRows(std::vector<PendingReading> rows)
{
    // Each property's newest press decides where its group stands.
    QHash<QString, qint64> newestOfGroup;
    for (const PendingReading& row : rows) {
        // operator[] inserts 0 for a new property, then the largest sequence is kept. Example:
        // rows of A with 3 and 9 and a row of B with 7 give A 9 and B 7.
        qint64& newest = newestOfGroup[row.write.lsNr];
        newest = std::max(newest, row.sequence);
    }
    // For that example the order is A 9, A 3, B 7: groups by their newest press, then rows by
    // sequence, both descending.
    std::sort(rows.begin(), rows.end(), [&](const PendingReading& a, const PendingReading& b) {
        const qint64 groupA = newestOfGroup.value(a.write.lsNr);
        const qint64 groupB = newestOfGroup.value(b.write.lsNr);
        if (groupA != groupB) {
            return groupA > groupB;
        }
        return a.sequence > b.sequence;
    });
    // Sorting is done on the local vector before the reset, so views never see a half-sorted list;
    // countChanged serves the count property.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

const PendingReading* PendingReadingsModel::at(int row) const
{
    return row >= 0 && std::size_t(row) < m_rows.size() ? &m_rows[std::size_t(row)] : nullptr;
}

int PendingReadingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PendingReadingsModel::data(const QModelIndex& index, int role) const
{
    const PendingReading* row =
        checkIndex(index, CheckIndexOption::IndexIsValid) ? at(index.row()) : nullptr;
    if (!row) {
        return {};
    }
    const ReadingWrite& write = row->write;
    switch (role) {
    case PropertyRole:
        return row->propertyLabel;
    case GroupStartRole:
        // Relies on the grouping from setRows(): a row starts a group when it is the first row or
        // its property differs from the row above.
        return index.row() == 0 || at(index.row() - 1)->write.lsNr != write.lsNr;
    case LsNrRole:
        return write.lsNr;
    case MeterRole:
        return QStringLiteral("Zähler ") + row->meterLabel;
    case FlatRole:
        return row->flatLabel;
    case ViewRole:
        return write.isZaehler ? QStringLiteral("Wohnungszähler") : QStringLiteral("LS-Zähler");
    case DateRole:
        return write.datum;
    case ValueRole:
        return write.deletion ? QStringLiteral("Löschen")
                              : ReadingFormat::meterValueText(write.wert, false);
    case PressedRole:
        return row->state.pressedAt.isValid()
                   ? QStringLiteral("Erfasst am ") + timeText(row->state.pressedAt)
                   : QStringLiteral("Erfasst: Zeitpunkt unbekannt");
    case StateRole:
        // A reading of another login shows as otherLogin, whatever its queue state.
        return row->otherLogin ? QStringLiteral("otherLogin") : stateKind(row->state.kind);
    case StateTextRole:
        return row->otherLogin ? QStringLiteral("Wartet auf die Anmeldung seines Erfassers")
                               : stateText(row->state);
    case ReasonRole:
        // Only a refused reading carries a reason; all other readings give an empty text.
        return row->state.kind == QueuedPostState::Kind::Refused ? row->state.refusal : QString();
    case KeyRole:
        // Joins id and sequence; for example, 42 and 7 give "42_7".
        return QString::number(row->id) + QLatin1Char('_') + QString::number(row->sequence);
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingReadingsModel::roleNames() const
{
    return {{PropertyRole, "property"},
            {GroupStartRole, "groupStart"},
            {LsNrRole, "lsNr"},
            {MeterRole, "meter"},
            {FlatRole, "flat"},
            {ViewRole, "view"},
            {DateRole, "date"},
            {ValueRole, "value"},
            {PressedRole, "pressed"},
            {StateRole, "state"},
            {StateTextRole, "stateText"},
            {ReasonRole, "reason"},
            {KeyRole, "key"}};
}

#include "moc_PendingReadingsModel.cpp"
