/*
 * Runs one PropertyPreparation at a time, which loads a property's flat and meter lists for
 * offline use, and turns its progress and outcome into properties and toasts. prepare starts a run
 * with a fresh shared cancel flag; cancel and stopAtLogout set it, and the run drops it when the
 * outcome arrives. Progress reports replace m_progress, from which progressText and fraction are
 * derived. report picks the message: nothing or an info toast for a cancel, an error for a
 * failure, and success or a lasting attention when meters or flat lists are missing.
 */
#include "OfflinePreparationState.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/MessageSink.h"
#include "service/PreparedProperties.h"
#include "views/shared/ListRowFacts.h"

#include <QPointer>

namespace {
// More would make the message unreadable; the count says how many there are.
constexpr int namedAtMost = 5;

QString named(const QStringList& labels)
{
    // With seven labels, the text names the first five and ends in ", …".
    QString text = labels.mid(0, namedAtMost).join(QStringLiteral(", "));
    if (labels.size() > namedAtMost) {
        text += QStringLiteral(", …");
    }
    return text;
}
} // namespace

OfflinePreparationState::OfflinePreparationState(RepositoryContext context,
                                                 PreferencesStore& preferences,
                                                 MessageSink& messages, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_preferences(preferences),
      m_messages(messages)
{}

QString OfflinePreparationState::progressText() const
{
    // 2 of 5 flats and no known meters give "Wohnungen 2/5"; the meter part is added only once a
    // meter total exists.
    QString text =
        QStringLiteral("Wohnungen %1/%2").arg(m_progress.flatsDone).arg(m_progress.flatsTotal);
    if (m_progress.metersTotal > 0) {
        text += QStringLiteral(" · Zähler %1/%2")
                    .arg(m_progress.metersDone)
                    .arg(m_progress.metersTotal);
    }
    return text;
}

double OfflinePreparationState::fraction() const
{
    const int total = m_progress.flatsTotal + m_progress.metersTotal;
    // Flats and meters count alike: 2 of 5 flats and 3 of 10 meters give 5/15, about 0.33; with
    // nothing counted yet, the result is 0.
    return total > 0 ? double(m_progress.flatsDone + m_progress.metersDone) / total : 0.0;
}

void OfflinePreparationState::prepare(const PropertyRow& property)
{
    // An invalid row starts nothing and shows nothing.
    if (!property.valid) {
        return;
    }
    if (running()) {
        m_messages.showInfoToast(QString::fromUtf8(busyMessage));
        return;
    }
    // Taken at the press: a logout and another login later do not change whose lists these are.
    PreparationRequest request{property.nr,
                               m_preferences.string(PrefKey::loginname).value_or(QString()),
                               property.hatZaehlerLS};
    // Each run gets its own flag, which its cancel check shares; cancel() reaches it through
    // m_cancel until the run ends.
    m_cancel = std::make_shared<bool>(false);
    // Cleared so that only a stopAtLogout during this run silences the cancel toast.
    m_quietStop = false;
    m_title = QStringLiteral("Liegenschaft %1 · %2").arg(property.nr, property.strasse);
    // Progress is zeroed before the signals, so the view does not show the previous run's numbers.
    m_progress = {};
    emit runningChanged();
    emit progressChanged();
    run(std::move(request), m_cancel);
}

void OfflinePreparationState::cancel()
{
    if (m_cancel) {
        *m_cancel = true;
    }
}

QString OfflinePreparationState::markOf(const QString& lsNr) const
{
    // Reads the prepared state from the context's store on every call; nothing is kept here.
    return ListRowFacts::markText(PreparedProperties(*m_context.store).of(lsNr));
}

void OfflinePreparationState::stopAtLogout()
{
    // Set before cancel, so that report, on the cancelled outcome, shows no toast at logout.
    m_quietStop = true;
    cancel();
}

QCoro::Task<> OfflinePreparationState::run(PreparationRequest request,
                                           std::shared_ptr<bool> cancelled)
{
    const QPointer<OfflinePreparationState> self(this);
    // Made before the await, not inside it: GCC destroys the temporaries of a call inside a
    // co_await expression twice.
    auto preparation = PropertyPreparation::run(
        m_context, request,
        [self](const PreparationProgress& progress) {
            // Progress may still arrive after this object is destroyed; the QPointer drops it
            // then.
            if (self) {
                self->m_progress = progress;
                emit self->progressChanged();
            }
        },
        [cancelled] { return *cancelled; });
    // The cancel check holds its flag through a shared_ptr, so it stays readable even if this
    // object is gone.
    const PreparationOutcome outcome = co_await std::move(preparation);
    if (!self) {
        co_return;
    }
    // From here on, cancel() finds no flag and does nothing.
    m_cancel.reset();
    report(request, outcome);
    emit runningChanged();
    // finished carries the property number after every outcome: prepared, failed or cancelled.
    emit finished(request.lsNr);
}

void OfflinePreparationState::report(const PreparationRequest& request,
                                     const PreparationOutcome& outcome)
{
    switch (outcome.end) {
    case PreparationOutcome::End::Cancelled:
        // A stop at logout ends without a toast; a cancel by the user gets the info toast.
        if (!m_quietStop) {
            m_messages.showInfoToast(QString::fromUtf8(cancelledMessage));
        }
        return;
    case PreparationOutcome::End::Failed:
        m_messages.showErrorToast(QString::fromUtf8(failedMessage));
        return;
    case PreparationOutcome::End::Prepared:
        break;
    }
    const QString missing = missingText(outcome);
    if (missing.isEmpty()) {
        m_messages.showSuccessToast(
            QStringLiteral("Liegenschaft %1 ist offline verfügbar.").arg(request.lsNr));
    } else {
        // Stays until read: the reader must know which meters to open online.
        m_messages.showAttention(
            QStringLiteral("Liegenschaft %1 ist offline verfügbar, aber ").arg(request.lsNr) +
            missing);
    }
}

QString OfflinePreparationState::missingText(const PreparationOutcome& outcome)
{
    QStringList parts;
    if (!outcome.missingMeters.isEmpty()) {
        const auto count = outcome.missingMeters.size();
        // One missing meter "M1" and missing flats A and B give "1 Zähler konnte nicht geladen
        // werden (M1); die Zählerlisten von A, B fehlen."
        parts.append((count == 1 ? QStringLiteral("%1 Zähler konnte nicht geladen werden (%2)")
                                 : QStringLiteral("%1 Zähler konnten nicht geladen werden (%2)"))
                         .arg(count)
                         .arg(named(outcome.missingMeters)));
    }
    if (!outcome.missingFlats.isEmpty()) {
        parts.append(
            QStringLiteral("die Zählerlisten von %1 fehlen").arg(named(outcome.missingFlats)));
    }
    // With nothing missing the result is empty, which report takes as full success.
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

#include "moc_OfflinePreparationState.cpp"
