/*
 * Shows a shared installation list read-only: setList takes a new list pointer, rows index it
 * directly, and each read builds its text, with "---" for missing values. Entries changed in place
 * show on the next read without any signal here.
 */
#include "views/box/model/ZaehlerFullModel.h"

#include "box/records/MeterDisplay.h"

namespace {
const QString absent = QStringLiteral("---");

QString shownText(const std::optional<QString>& text)
{
    // None, an empty text and "@@@" all show as "---".
    return text && !text->isEmpty() && *text != QStringLiteral("@@@") ? *text : absent;
}
} // namespace

void ZaehlerFullModel::setList(SharedZaehlerBoxList list)
{
    const int before = rowCount();
    beginResetModel();
    m_list = std::move(list);
    endResetModel();
    // countChanged fires only when the row count differs, e.g. 3 to 5 but not 4 to 4 with a new
    // list.
    if (before != rowCount()) {
        emit countChanged();
    }
}

QString ZaehlerFullModel::wertText(double wert)
{
    // Up to 15 significant digits; a text without '.', 'e' or 'n' (as in "nan" and "inf") gets
    // ".0". Example: 12 gives "12.0", 1e20 stays "1e+20".
    QString text = QString::number(wert, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

int ZaehlerFullModel::rowCount(const QModelIndex& parent) const
{
    // No list shows as no rows.
    return parent.isValid() || !m_list ? 0 : int(m_list->size());
}

QVariant ZaehlerFullModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ZaehlerBoxModel& meter = *m_list->at(std::size_t(index.row()));
    switch (role) {
    case NrRole:
        return meter.nr;
    case HerstellerRole:
        return QStringLiteral("Hersteller : ") + shownText(meter.hersteller);
    case TypRole:
        return MeterDisplay::typeName(meter.typ);
    case HinweisRole:
        return shownText(meter.hinweis);
    case SignalRole: {
        const auto level = MeterDisplay::signalLevel(meter.rssi);
        return QStringLiteral("Signalpegel: ") +
               (level ? QString::number(*level) + QStringLiteral(" dbm") : absent);
    }
    case WertRole:
        return QStringLiteral("Wert: ") + (meter.wert ? wertText(*meter.wert) : absent);
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerFullModel::roleNames() const
{
    return {{NrRole, "nr"},           {HerstellerRole, "hersteller"}, {TypRole, "typ"},
            {HinweisRole, "hinweis"}, {SignalRole, "signal"},         {WertRole, "wert"}};
}

#include "moc_ZaehlerFullModel.cpp"
