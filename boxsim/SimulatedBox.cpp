/*
 * Keeps the simulated box's state: the meters in reach, the installation list with its hints, and
 * an optional override of the scan count. answer maps a command id either to a BoxAnswerJson text,
 * or to an installation edit for ids 24 to 26, which return "OK" or a "NOK:" text. The
 * installation holds its own copies of BoxMeter, so a hint set on it never changes the in-reach
 * list. The scan answer copies kept hints in each time it is built.
 */
#include "SimulatedBox.h"

#include "BoxAnswerJson.h"

#include <algorithm>

namespace {
const QString accepted = QStringLiteral("OK");
const QString unknownMeter = QStringLiteral("NOK: unknown meter");
} // namespace

SimulatedBox::SimulatedBox()
{
    // Goes through setInstallation, so the start list is deduplicated and filled from the meters
    // in reach, just like a list sent by command 24.
    setMeters(DemoMeters::inReach(), DemoMeters::installedAtStart());
}

void SimulatedBox::setMeters(QList<BoxMeter> inReach, const QStringList& installed)
{
    m_inReach = std::move(inReach);
    // Cleared first, so setInstallation finds no kept meters and takes every entry fresh from the
    // new in-reach list, dropping earlier hints.
    m_installed.clear();
    setInstallation(installed.join(QLatin1Char(',')));
}

quint8 SimulatedBox::scanCount() const
{
    // Uses the override, or else the number of meters in reach, clamped to fit one byte. For
    // example, 300 meters report 255 and an override of -3 reports 0.
    return static_cast<quint8>(std::clamp(m_scanCount.value_or(m_inReach.size()), 0, 255));
}

QStringList SimulatedBox::installedNumbers() const
{
    QStringList numbers;
    for (const BoxMeter& m : m_installed) {
        numbers.append(m.nr);
    }
    return numbers;
}

std::optional<QString> SimulatedBox::hintOf(const QString& nr) const
{
    auto it = std::find_if(m_installed.begin(), m_installed.end(),
                           [&](const BoxMeter& m) { return m.nr == nr; });
    // Empty both for a number that is not installed and for an installed meter without a hint.
    return it == m_installed.end() ? std::nullopt : it->hinweis;
}

// The pointer points into m_installed and is valid only until that list changes.
BoxMeter* SimulatedBox::installed(const QString& nr)
{
    auto it = std::find_if(m_installed.begin(), m_installed.end(),
                           [&](const BoxMeter& m) { return m.nr == nr; });
    return it == m_installed.end() ? nullptr : &*it;
}

std::optional<BoxMeter> SimulatedBox::inReach(const QString& nr) const
{
    auto it = std::find_if(m_inReach.begin(), m_inReach.end(),
                           [&](const BoxMeter& m) { return m.nr == nr; });
    return it == m_inReach.end() ? std::nullopt : std::optional(*it);
}

QString SimulatedBox::answer(quint8 commandId, const QString& input)
{
    switch (commandId) {
    // Ids 21 and 22 list the installation. Ids 40 and 41 count by type and manufacturer over the
    // installation, and 42 and 43 over the meters in reach.
    case 21:
        return BoxAnswerJson::shortList(m_installed);
    case 22:
        return BoxAnswerJson::meters(m_installed);
    case 24:
        return setInstallation(input);
    case 25:
        return removeFromInstallation(input);
    case 26:
        return setHint(input);
    case 31: {
        // Meters in reach carry the hint the box keeps for them.
        QList<BoxMeter> scan = m_inReach;
        for (BoxMeter& m : scan) {
            if (const BoxMeter* kept = installed(m.nr)) {
                m.hinweis = kept->hinweis;
            }
        }
        return BoxAnswerJson::meters(scan);
    }
    case 40:
        return BoxAnswerJson::typeCounts(m_installed);
    case 41:
        return BoxAnswerJson::manufacturerCounts(m_installed);
    case 42:
        return BoxAnswerJson::typeCounts(m_inReach);
    case 43:
        return BoxAnswerJson::manufacturerCounts(m_inReach);
    default:
        return QStringLiteral("NOK: unknown command %1").arg(commandId);
    }
}

// Builds the new list whole and then replaces the installation with it, so the input replaces the
// list rather than adding to it. Empty parts and repeats are skipped: "A,,B,A" installs A and B.
QString SimulatedBox::setInstallation(const QString& numbers)
{
    QList<BoxMeter> next;
    for (const QString& nr : numbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (std::any_of(next.begin(), next.end(), [&](const BoxMeter& m) { return m.nr == nr; })) {
            continue;
        }
        // m_installed still holds the old list here, so a meter that stays installed keeps its
        // hint.
        if (const BoxMeter* kept = installed(nr)) {
            next.append(*kept);
        } else if (auto found = inReach(nr)) {
            next.append(*found);
        } else {
            // A meter not heard yet waits for its first telegram.
            next.append({nr, QString(), QStringLiteral("00"), std::nullopt, QString(), std::nullopt,
                         QString()});
        }
    }
    m_installed = std::move(next);
    return accepted;
}

QString SimulatedBox::removeFromInstallation(const QString& nr)
{
    // Only the argument is trimmed; installed numbers are compared as stored.
    const auto removed =
        m_installed.removeIf([&](const BoxMeter& m) { return m.nr == nr.trimmed(); });
    return removed > 0 ? accepted : unknownMeter;
}

QString SimulatedBox::setHint(const QString& input)
{
    // The hint is everything after the first comma, commas included.
    const qsizetype comma = input.indexOf(QLatin1Char(','));
    if (comma < 0) {
        return QStringLiteral("NOK: no hint");
    }
    // The number is the text before the comma, untrimmed. For example, "40100000,Bad, oben" sets
    // the hint "Bad, oben".
    BoxMeter* meter = installed(input.left(comma));
    if (!meter) {
        return unknownMeter;
    }
    meter->hinweis = input.mid(comma + 1);
    return accepted;
}
