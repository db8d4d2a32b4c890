/*
 * Prepares one property for offline use as a coroutine. After a single connection and session
 * check it fetches the flat list, each flat's meter list, the property's own meters if it has any,
 * then each meter's readings and valid period, strictly one request after another. Two Repository
 * objects are built on copies of the caller's context that differ only in isZaehlerView. Service
 * messages go to a sink that only logs. Progress is reported after each step, and cancellation is
 * checked between requests. Only a run that reaches the end updates the read marks and the
 * PreparedProperties mark.
 */
#include "PropertyPreparation.h"

#include "completion/DetermineState.h"
#include "preferences/SharedPref.h"
#include "service/MessageSink.h"
#include "service/PreparedProperties.h"
#include "service/Repository.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/LocalStore.h"

#include <QDebug>

#include <memory>
#include <vector>

namespace {
// The preparation's requests tell their outcome through it, not one toast per request.
class LoggedMessages : public MessageSink
{
public:
    void showErrorToast(const QString& text) override { log(text); }
    // Success and offline notices are dropped; only error, info and attention texts reach the log.
    void showSuccessToast(const QString&) override {}
    void showInfoToast(const QString& text) override { log(text); }
    void showOfflineToast() override {}
    void showAttention(const QString& text) override { log(text); }

private:
    static void log(const QString& text)
    {
        qInfo().noquote() << "Preparation: the service said" << text;
    }
};

// One meter whose readings are to be fetched. All jobs are collected from every list before the
// first reading request, so metersTotal is known before those requests start.
struct MeterJob
{
    QString ident;
    QString label;
    // A flat's meter (true) or one of the property's own.
    bool isZaehler = true;
};

// Prefers the meter number; a missing or empty number falls back to the ident, and then to an
// empty string.
QString meterLabel(const ZaehlerModel& meter)
{
    return meter.zNr && !meter.zNr->isEmpty() ? *meter.zNr : meter.ident.value_or(QString());
}

// A flat with nr "3" reads "Wohnung 3"; without a nr its ident is used.
QString flatLabel(const WohnungModel& flat)
{
    return flat.nr ? QStringLiteral("Wohnung %1").arg(*flat.nr) : flat.ident.value_or(QString());
}

// An answer counts only when it holds a list that was not served offline, so cached data does not
// pass as fetched.
template <class Answer> bool arrived(const Answer& answer)
{
    return answer.list && !answer.offline;
}

// Runs DetermineState on each flat whose meter list arrived, then on the property's flats, then on
// the login's properties. Any exception is logged and does not fail the run.
void updateMarks(LocalStore& store, PreferencesStore& preferences,
                 const PreparationRequest& request, const std::vector<QString>& flats)
{
    try {
        DetermineState state(store, SharedPref(preferences));
        for (const QString& flat : flats) {
            state.updateZaehlerBox(flat, std::nullopt, false);
        }
        state.updateWohnungenBox(request.lsNr);
        state.updateLSBox(request.loginname);
    } catch (const std::exception& error) {
        // The lists are cached; only their green marks wait for the next query.
        qWarning().noquote() << "Read marks of prepared property" << request.lsNr
                             << "not updated:" << error.what();
    }
}
} // namespace

QCoro::Task<PreparationOutcome> PropertyPreparation::run(RepositoryContext context,
                                                         PreparationRequest request,
                                                         Progress progress, Cancelled cancelled)
{
    // The sink lives in the coroutine frame, so the pointer stays valid across every await.
    // context is a by-value copy, so the caller's own sink is untouched.
    LoggedMessages messages;
    context.messages = &messages;
    // flatView answers true and ownView answers false; otherwise the two share everything in the
    // caller's context.
    RepositoryContext flatView = context;
    flatView.isZaehlerView = [] {
        return true;
    };
    RepositoryContext ownView = context;
    ownView.isZaehlerView = [] {
        return false;
    };
    Repository flatMeters(flatView);
    Repository ownMeters(ownView);
    // The session is checked once for the whole run, not before each of its queries.
    const QueryScope scope{request.lsNr, false, false};
    LocalStore& store = *context.store;

    PreparationOutcome outcome;
    PreparationProgress done;
    // When offline, or when the session is not confirmed, end stays Failed and nothing is fetched
    // or marked.
    const bool online = co_await flatMeters.session().checkConnection();
    if (!online || !flatMeters.session().lastSessionCheck().value_or(false)) {
        co_return outcome;
    }
    const auto flats = co_await flatMeters.lists().getWohnungen(request.lsNr, true, scope);
    if (!arrived(flats)) {
        co_return outcome;
    }
    // The flat total is reported before any meter list is requested.
    done.flatsTotal = int(flats.list->wohnung.size());
    progress(done);

    std::vector<MeterJob> jobs;
    std::vector<QString> flatIdents;
    for (const WohnungModel& flat : flats.list->wohnung) {
        // Cancellation is checked before each flat's request; the property mark stays as it was.
        if (cancelled()) {
            outcome.end = PreparationOutcome::End::Cancelled;
            co_return outcome;
        }
        // A flat without an ident is still asked for, with an empty string.
        const QString ident = flat.ident.value_or(QString());
        const auto meters = co_await flatMeters.lists().getZaehler(ident, true, scope);
        // Only flats whose meter list arrived are passed on to updateMarks; the others are named
        // by flatLabel in missingFlats.
        if (arrived(meters)) {
            flatIdents.push_back(ident);
            for (const ZaehlerModel& meter : meters.list->zaehler) {
                jobs.push_back({meter.ident.value_or(QString()), meterLabel(meter), true});
            }
        } else {
            outcome.missingFlats.append(flatLabel(flat));
        }
        ++done.flatsDone;
        progress(done);
    }
    if (request.hasOwnMeters) {
        const auto own = co_await ownMeters.lists().getLSZaehler(request.lsNr, true, scope);
        if (arrived(own)) {
            for (const ZaehlerModel& meter : own.list->zaehler) {
                jobs.push_back({meter.ident.value_or(QString()), meterLabel(meter), false});
            }
        } else {
            // A failed own-meter list is reported among missingFlats under this fixed label.
            outcome.missingFlats.append(QStringLiteral("Liegenschaftszähler"));
        }
    }
    if (cancelled()) {
        outcome.end = PreparationOutcome::End::Cancelled;
        co_return outcome;
    }
    // Set only now, for example 3 flats with 4 meters each plus 2 own meters gives 14.
    done.metersTotal = int(jobs.size());
    progress(done);

    KeyedBox& cache = store.keyedBox(QString::fromLatin1(BoxNames::cacheBoxName));
    for (const MeterJob& job : jobs) {
        if (cancelled()) {
            outcome.end = PreparationOutcome::End::Cancelled;
            co_return outcome;
        }
        // Flat meters use the flat view's repository and own meters use the property view's, so
        // each query runs under the matching isZaehlerView.
        Repository& repository = job.isZaehler ? flatMeters : ownMeters;
        // Not a conditional expression: GCC mishandles a co_await in either branch of one.
        ListAnswer<ZaehlerWertResponse> readings;
        if (job.isZaehler) {
            readings = co_await repository.lists().getListeZaehlerWerte(job.ident, true, scope);
        } else {
            readings = co_await repository.lists().getListeZaehlerLSWerte(job.ident, true, scope);
        }
        // The valid period is asked for even when the readings failed. The meter is named once in
        // missingMeters if either request fails.
        const bool period = co_await repository.lists().refreshValidPeriod(job.ident, scope);
        // Cancelled while asking (the application may be closing): the store is left alone.
        if (cancelled()) {
            outcome.end = PreparationOutcome::End::Cancelled;
            co_return outcome;
        }
        if (!arrived(readings) || !period) {
            outcome.missingMeters.append(job.label);
        }
        // What arrived is in the store now; the screens read it from there when they need it.
        // A list that did not arrive may hold a queued reading shown only in memory: it stays.
        if (arrived(readings)) {
            // The key is the prefix followed by the meter ident: "zaehlerWert_" for a flat meter,
            // "zaehlerLSWert_" for a property meter.
            cache.forget((job.isZaehler ? QStringLiteral("zaehlerWert_")
                                        : QStringLiteral("zaehlerLSWert_")) +
                         job.ident);
        }
        if (period) {
            cache.forget(QStringLiteral("gueltigerZeitraum_") + job.ident);
        }
        ++done.metersDone;
        progress(done);
    }

    // Reached only without cancellation, and also when some items were missing. The stored count
    // adds both lists: 2 missing meters and 1 missing flat give 3.
    updateMarks(store, *context.preferences, request, flatIdents);
    try {
        PreparedProperties(store).put(
            request.lsNr, {QDateTime::currentDateTime(),
                           int(outcome.missingMeters.size() + outcome.missingFlats.size())});
    } catch (const std::exception& error) {
        qWarning().noquote() << "Offline mark of" << request.lsNr << "not kept:" << error.what();
    }
    // Prepared is reported even when the mark could not be kept, because that failure is only
    // logged.
    outcome.end = PreparationOutcome::End::Prepared;
    co_return outcome;
}
