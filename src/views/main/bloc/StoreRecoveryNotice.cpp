/*
 * Builds the German notice about a rebuilt local store from the counts of kept and lost waiting
 * readings. It holds the text until the reader acknowledges it, and signals each change so the
 * dialog can bind to the text.
 */
#include "StoreRecoveryNotice.h"

namespace {
QString keptSentence(int kept)
{
    // Zero, one and more than one each get their own German grammar.
    if (kept == 0) {
        return QStringLiteral("Es konnten keine wartenden Ablesewerte übernommen werden.");
    }
    if (kept == 1) {
        return QStringLiteral("1 wartender Ablesewert wurde übernommen.");
    }
    return QStringLiteral("%1 wartende Ablesewerte wurden übernommen.").arg(kept);
}

QString lostSentence(int lost)
{
    // Starts with a space because this sentence is appended right after the kept sentence.
    if (lost == 1) {
        return QStringLiteral(" 1 wartender Ablesewert konnte nicht gelesen werden.");
    }
    return QStringLiteral(" %1 wartende Ablesewerte konnten nicht gelesen werden.").arg(lost);
}
} // namespace

StoreRecoveryNotice::StoreRecoveryNotice(QObject* parent) : QObject(parent) {}

QString StoreRecoveryNotice::textFor(StoreRecovery::Counts waiting)
{
    QString text = QStringLiteral("Der lokale Speicher war beschädigt und wurde neu angelegt. ") +
                   keptSentence(waiting.kept);
    // Example: kept 3 and lost 1 gives the kept sentence "3 wartende Ablesewerte wurden
    // übernommen." followed by the lost sentence for 1; with lost 0 the lost sentence is left out.
    if (waiting.lost > 0) {
        text += lostSentence(waiting.lost);
    }
    return text + QStringLiteral(" Eine Kopie der beschädigten Datei wurde aufbewahrt.");
}

void StoreRecoveryNotice::report(StoreRecovery::Counts waiting)
{
    m_text = textFor(waiting);
    emit changed();
}

void StoreRecoveryNotice::acknowledge()
{
    // Already empty: no signal, so a second close does nothing.
    if (m_text.isEmpty()) {
        return;
    }
    m_text.clear();
    emit changed();
}

#include "moc_StoreRecoveryNotice.cpp"
