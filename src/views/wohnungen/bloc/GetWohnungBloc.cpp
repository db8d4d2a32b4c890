/*
 * Loads the flat list of the property stored under the preference "lsNr" through the repository
 * and publishes the result as Kind states. SerialEvents handles one event at a time. The property
 * number is read when an event is added, not when it is handled, so a queued event keeps the
 * property it was sent for even if the preference changes meanwhile. The WohnungListModel is
 * filled on success and emptied on error; while loading, it keeps its previous rows.
 */
#include "GetWohnungBloc.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/Repository.h"
#include "views/shared/OfflineNote.h"

#include <QPointer>

namespace {
const char* const noAnswer = "Die Wohnungen konnten nicht geladen werden.";
}

GetWohnungBloc::GetWohnungBloc(RepositoryFactory wohnRepo, PreferencesStore& preferences,
                               QObject* parent)
    : SearchableList(parent), m_repositories(std::move(wohnRepo)), m_preferences(preferences),
      m_model(new WohnungListModel(this)),
      m_events(
          this, [this](WohnungEvent event) { return handle(std::move(event)); },
          [this](bool) { emit busyChanged(); })
{}

void GetWohnungBloc::add(WohnungEvents event)
{
    m_events.add({event, m_preferences.string(PrefKey::lsNr).value_or(QString())});
}

void GetWohnungBloc::emitState(Kind kind, const QString& message,
                               std::shared_ptr<const WohnungResponse> list)
{
    // If enterState declines the kind, neither the model nor stateChanged is touched.
    if (!enterState(kind, kind == WohnungLoaded, message)) {
        return;
    }
    if (kind == WohnungLoaded) {
        m_model->setResponse(std::move(list));
    } else if (kind == WohnungListError) {
        m_model->setResponse(nullptr);
    }
    emit stateChanged(kind);
}

QCoro::Task<> GetWohnungBloc::handle(WohnungEvent event)
{
    const QPointer<GetWohnungBloc> self(this);
    emitState(WohnungLoading);
    try {
        // A missing answer ends in WohnungListError on both paths, but with different texts. On a
        // refresh, the exception routes noAnswer through the catch below; on a plain fetch, the
        // text is noFlatsMessage.
        const bool refresh = event.kind == WohnungEvents::refreshWohn;
        const auto repository = m_repositories();
        const auto reply = co_await repository->getWohnungen(event.lsNr, refresh);
        if (!self) {
            co_return;
        }
        const auto& answer = reply.list;
        if (answer) {
            m_response = answer;
            setOfflineNote(::offlineNote(reply));
            emitState(WohnungLoaded, {}, answer);
        } else if (refresh) {
            throw std::runtime_error(noAnswer);
        } else {
            emitState(WohnungListError, QString::fromUtf8(noFlatsMessage));
        }
    } catch (const std::exception& error) {
        // Exceptions from the repository end here too, unless the bloc was destroyed during the
        // await.
        if (self) {
            emitState(WohnungListError, QString::fromUtf8(error.what()));
        }
    }
}

FlatRow GetWohnungBloc::openFlat(int row)
{
    const WohnungModel* flat = m_model->at(row);
    if (!flat) {
        return {};
    }
    // A flat without an ident stores an empty string. A row that does not exist writes nothing.
    m_preferences.setString(PrefKey::wohnungIdent, flat->ident.value_or(QString()));
    return m_model->rowAt(row);
}

#include "moc_GetWohnungBloc.cpp"
