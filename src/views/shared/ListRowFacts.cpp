/*
 * Answers the lists' progress figures and offline marks through RoundProgress and
 * PreparedProperties, caching each answer in a hash keyed by flat ident or property number until
 * forget() empties all three. The static helpers turn those answers into the lists' display texts.
 */
#include "ListRowFacts.h"

namespace {
// Returns the cached answer for key, or runs work once and stores its result; an empty optional is
// stored too, so a flat without a figure is not asked again.
template <class Value, class Work>
Value remembered(QHash<QString, Value>& known, const QString& key, Work work)
{
    const auto found = known.constFind(key);
    if (found != known.constEnd()) {
        return *found;
    }
    return *known.insert(key, work());
}
} // namespace

ListRowFacts::ListRowFacts(LocalStore& store, RoundProgress::Clock now)
    : m_progress(store, std::move(now)), m_marks(store)
{}

std::optional<RoundFigure> ListRowFacts::flatFigure(const QString& wohnungIdent)
{
    return remembered(m_flats, wohnungIdent, [&] { return m_progress.ofFlat(wohnungIdent); });
}

std::optional<RoundFigure> ListRowFacts::propertyFigure(const QString& lsNr)
{
    return remembered(m_properties, lsNr, [&] { return m_progress.ofProperty(lsNr); });
}

std::optional<PreparedProperties::Mark> ListRowFacts::offlineMark(const QString& lsNr)
{
    return remembered(m_marksByProperty, lsNr, [&] { return m_marks.of(lsNr); });
}

void ListRowFacts::forget()
{
    m_flats.clear();
    m_properties.clear();
    m_marksByProperty.clear();
}

QString ListRowFacts::figureText(const std::optional<RoundFigure>& figure)
{
    // A total of 0 gives "" rather than "0/0"; read 12 of total 20 gives "12/20".
    if (!figure || figure->total == 0) {
        return {};
    }
    return QStringLiteral("%1/%2").arg(figure->read).arg(figure->total);
}

QString ListRowFacts::markText(const std::optional<PreparedProperties::Mark>& mark)
{
    if (!mark) {
        return {};
    }
    // preparedAt is shown in local time.
    QString text = QStringLiteral("Offline verfügbar · Stand ") +
                   mark->preparedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    if (mark->missingMeters > 0) {
        text += QStringLiteral(" (unvollständig)");
    }
    return text;
}

QString ListRowFacts::shortMarkText(const std::optional<PreparedProperties::Mark>& mark)
{
    if (!mark) {
        return {};
    }
    return (mark->missingMeters > 0 ? QStringLiteral("offline* ") : QStringLiteral("offline ")) +
           mark->preparedAt.toLocalTime().toString(QStringLiteral("dd.MM. hh:mm"));
}
