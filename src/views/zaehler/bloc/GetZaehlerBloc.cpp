/*
 * Runs the meter-list screen. Each fetch or refresh is queued through SerialEvents together with
 * the flat and property identifiers read from preferences at the moment it is sent. handle then
 * loads either a flat's meters or the property's own meters from the repository, keeps the
 * response and feeds the shared list model. An accepted ZaehlerLoaded state starts a resubmission
 * pass of the offline queue. open decides which pair of events fetch and refresh send, and
 * openMeter stores the chosen meter's ident for the reading screen.
 */
#include "GetZaehlerBloc.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/Repository.h"
#include "views/shared/OfflineNote.h"
#include "views/zaehler/bloc/ReadingNavigation.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"

namespace {
// The error text used when a refresh gets no list; a plain fetch without a list throws nothing.
const char* const noAnswer = "Die Zähler konnten nicht geladen werden.";
} // namespace

GetZaehlerBloc::GetZaehlerBloc(RepositoryFactory repositories, PreferencesStore& preferences,
                               ReadingNavigation& navigation, SavedPostsCubit* savedPosts,
                               QObject* parent)
    : SearchableList(parent), m_repositories(std::move(repositories)), m_preferences(preferences),
      m_navigation(navigation), m_savedPosts(savedPosts), m_model(new ZaehlerListModel(this)),
      m_events(
          this, [this](ZaehlerEvent event) { return handle(std::move(event)); },
          [this](bool) { emit busyChanged(); })
{}

void GetZaehlerBloc::add(ZaehlerEvents event)
{
    // The identifiers are read now, so a later change in preferences does not alter an event
    // already queued; a missing key becomes an empty string.
    m_events.add({event, m_preferences.string(PrefKey::wohnungIdent).value_or(QString()),
                  m_preferences.string(PrefKey::lsNr).value_or(QString())});
}

void GetZaehlerBloc::open(bool propertyMeters)
{
    // The negation is passed because a flat's meters count as the Zaehler view. It is set on every
    // call, but propertyMetersChanged is emitted only when the mode really changes.
    m_navigation.setIsZaehlerView(!propertyMeters);
    if (m_propertyMeters != propertyMeters) {
        m_propertyMeters = propertyMeters;
        emit propertyMetersChanged();
    }
}

void GetZaehlerBloc::fetch()
{
    add(m_propertyMeters ? ZaehlerEvents::fetchLSZaehler : ZaehlerEvents::fetchZaehler);
}

void GetZaehlerBloc::refresh()
{
    add(m_propertyMeters ? ZaehlerEvents::refreshLSZaehler : ZaehlerEvents::refreshZaehler);
}

void GetZaehlerBloc::emitState(Kind kind, const QString& message)
{
    // When enterState declines the state, no signal, no clearing and no resubmission follow.
    if (!enterState(kind, kind == ZaehlerLoaded, message)) {
        return;
    }
    // On an error the model is emptied, so the old meters are not shown beside the error.
    if (kind == ZaehlerListError) {
        m_model->setMeters(nullptr, nullptr);
    }
    emit stateChanged(kind);
    if (kind == ZaehlerLoaded) {
        resubmitQueue();
    }
}

QCoro::Task<> GetZaehlerBloc::handle(ZaehlerEvent event)
{
    // Watches for the bloc being destroyed while the repository is awaited; after each co_await
    // the handler returns without touching members when it is gone.
    const QPointer<GetZaehlerBloc> self(this);
    emitState(ZaehlerLoading);
    try {
        // The refresh flag is handed to the repository and also decides whether a missing list is
        // an error.
        const bool refresh = event.kind == ZaehlerEvents::refreshZaehler ||
                             event.kind == ZaehlerEvents::refreshLSZaehler;
        const auto repository = m_repositories();
        if (event.kind == ZaehlerEvents::fetchZaehler ||
            event.kind == ZaehlerEvents::refreshZaehler) {
            const auto reply = co_await repository->getZaehler(event.wohnungIdent, refresh);
            if (!self) {
                co_return;
            }
            const auto& answer = reply.list;
            // Without a list, a refresh becomes ZaehlerListError with noAnswer, while a plain
            // fetch ends quietly and stays in ZaehlerLoading.
            if (!answer) {
                if (refresh) {
                    throw std::runtime_error(noAnswer);
                }
                co_return; // the loading indicator stays
            }
            // The response is passed to the model as owner together with a pointer into its
            // zaehler list; m_zaehler keeps it for lastZaehlerResponse.
            m_zaehler = answer;
            setOfflineNote(::offlineNote(reply));
            m_model->setPropertyMeters(false);
            m_model->setMeters(answer, &answer->zaehler);
        } else {
            // Same path for the property's own meters, keyed by lsNr and kept in m_lsZaehler.
            const auto reply = co_await repository->getLSZaehler(event.lsNr, refresh);
            if (!self) {
                co_return;
            }
            const auto& answer = reply.list;
            if (!answer) {
                if (refresh) {
                    throw std::runtime_error(noAnswer);
                }
                co_return;
            }
            m_lsZaehler = answer;
            setOfflineNote(::offlineNote(reply));
            m_model->setPropertyMeters(true);
            m_model->setMeters(answer, &answer->zaehler);
        }
        emitState(ZaehlerLoaded);
    } catch (const std::exception& error) {
        if (self) {
            emitState(ZaehlerListError, QString::fromUtf8(error.what()));
        }
    }
}

MeterRow GetZaehlerBloc::openMeter(int row)
{
    // A row out of range gives null, and then an invalid MeterRow comes back with preferences
    // untouched.
    const ZaehlerModel* meter = m_model->at(row);
    if (!meter) {
        return {};
    }
    // A meter without ident stores an empty string.
    m_preferences.setString(PrefKey::zaehlerIdent, meter->ident.value_or(QString()));
    return m_model->rowAt(row);
}

void GetZaehlerBloc::resubmitQueue()
{
    // A factory that tests false skips the pass; m_savedPosts may be null.
    if (m_repositories) {
        SavedPostsCubit::resubmit(m_repositories(), m_savedPosts);
    }
}

#include "moc_GetZaehlerBloc.cpp"
