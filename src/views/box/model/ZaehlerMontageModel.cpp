/*
 * Holds installation-list rows as value copies: setRows resets the view, updateRows refreshes in
 * place when the count is unchanged, and updateRow replaces one row. Roles turn a row into texts,
 * colours and an image path under the app's image folder.
 */
#include "views/box/model/ZaehlerMontageModel.h"

#include "box/records/MeterDisplay.h"

namespace {
const QString imageFolder = QStringLiteral("qrc:/Zelvora/assets/images/");
}

void ZaehlerMontageModel::setRows(QList<MontageRow> rows)
{
    const int before = rowCount();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (before != rowCount()) {
        emit countChanged();
    }
}

void ZaehlerMontageModel::updateRows(QList<MontageRow> rows)
{
    // A different length needs a reset; the same length keeps the view's rows and only announces
    // every cell changed.
    if (rows.size() != m_rows.size()) {
        setRows(std::move(rows));
        return;
    }
    m_rows = std::move(rows);
    if (!m_rows.isEmpty()) {
        // The range covers all rows and, with no roles given, all roles.
        emit dataChanged(index(0), index(rowCount() - 1));
    }
}

void ZaehlerMontageModel::updateRow(int row, MontageRow value, const QList<int>& roles)
{
    // Out-of-range rows are ignored without a signal.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    m_rows[row] = std::move(value);
    emit dataChanged(index(row), index(row), roles);
}

QString ZaehlerMontageModel::rssiImage(const std::optional<qint64>& rssi)
{
    if (!rssi) {
        return imageFolder + QStringLiteral("no_connection.png");
    }
    // A level up to 110 picks the high image, above it the low one; no level gives the
    // no-connection image.
    return imageFolder + (*rssi <= 110 ? QStringLiteral("high_connection.png")
                                       : QStringLiteral("low_connection.png"));
}

int ZaehlerMontageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ZaehlerMontageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const MontageRow& row = m_rows.at(index.row());
    const ZaehlerBoxModel& meter = row.meter;
    switch (role) {
    case NrRole:
        return meter.nr;
    case TypRole:
        return MeterDisplay::typeName(meter.typ);
    case HerstellerRole:
        // The manufacturer shows as " (name)" only where MeterDisplay::namesManufacturer accepts
        // it; otherwise the text is empty.
        return MeterDisplay::namesManufacturer(meter.hersteller)
                   ? QStringLiteral(" (") + *meter.hersteller + QLatin1Char(')')
                   : QString();
    case RssiRole: {
        const auto level = MeterDisplay::signalLevel(meter.rssi);
        return level ? QString::number(*level) : QString();
    }
    case RssiImageRole:
        return rssiImage(MeterDisplay::signalLevel(meter.rssi));
    case SavedRole:
        return meter.saved;
    case RowColorRole:
        // Three backgrounds: unmarked, waiting and other saved meters; text is white only on
        // unmarked rows.
        if (!meter.saved) {
            return QColor::fromRgba(0xFF424242u);
        }
        return row.waiting ? QColor::fromRgba(0xFFFFF59Du) : QColor::fromRgba(0xFFC8E6C9u);
    case TextColorRole:
        return meter.saved ? QColor(Qt::black) : QColor(Qt::white);
    case HinweisRole:
        // Without a hint the role gives an empty text, not "---" as in the full list.
        return meter.hinweis.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerMontageModel::roleNames() const
{
    return {{NrRole, "nr"},
            {TypRole, "typ"},
            {HerstellerRole, "hersteller"},
            {RssiRole, "rssi"},
            {RssiImageRole, "rssiImage"},
            {SavedRole, "saved"},
            {RowColorRole, "rowColor"},
            {TextColorRole, "textColor"},
            {HinweisRole, "hinweis"}};
}

#include "moc_ZaehlerMontageModel.cpp"
