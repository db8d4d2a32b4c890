/*
 * Loads the property list from the repository and turns each answer into one of the states
 * LSLoading, LSLoaded or LSListError, filling the LSListModel that QML keeps. Events pass through
 * SerialEvents, which runs handle for each one and reports busy changes. Fetch events ask without
 * a filter and without refresh, refresh events with the stored search text, and the box events
 * keep only properties with a data point. search and clearSearch write the search preference
 * before sending; openProperty writes the chosen property's number.
 */
#include "GetLSBloc.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/MessageSink.h"
#include "service/Repository.h"
#include "views/shared/OfflineNote.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QDebug>

namespace {
const char* const noAnswer = "Die Liegenschaften konnten nicht geladen werden.";

// Copies only properties whose hatBoxDP is true; an absent value counts as false, so of three
// properties with true, none and false, one remains.
std::shared_ptr<const LSResponse> withDataPoint(const LSResponse& answer)
{
    auto filtered = std::make_shared<LSResponse>();
    for (const auto& property : answer.ls) {
        if (property.hatBoxDP.value_or(false)) {
            filtered->ls.push_back(property);
        }
    }
    return filtered;
}
} // namespace

// m_events runs handle for each event, and every busy report, true or false, becomes busyChanged.
GetLSBloc::GetLSBloc(RepositoryFactory repositories, PreferencesStore& preferences,
                     MessageSink& messages, ZWUebernahmeCubit* zwUebernahme, QObject* parent)
    : SearchableList(parent), m_repositories(std::move(repositories)), m_preferences(preferences),
      m_messages(messages), m_zwUebernahme(zwUebernahme), m_model(new LSListModel(this)),
      m_events(
          this, [this](LSEvent event) { return handle(std::move(event)); },
          [this](bool) { emit busyChanged(); })
{}

void GetLSBloc::add(LSEvents event)
{
    // The search text is read now and copied into the event, so a later change of the preference
    // does not alter what this event asks for.
    m_events.add({event, m_preferences.string(PrefKey::searchLS).value_or(QString())});
}

void GetLSBloc::emitState(Kind kind, const QString& message, std::shared_ptr<const LSResponse> list)
{
    // When enterState refuses the change, neither the model nor any listener hears of it.
    if (!enterState(kind, kind == LSLoaded, message)) {
        return;
    }
    if (kind == LSLoaded) {
        m_model->setResponse(std::move(list));
    } else if (kind == LSListError) {
        // LSLoading keeps the previous list in the model; only an error empties it.
        m_model->setResponse(nullptr);
    }
    emit stateChanged(kind);
}

QCoro::Task<> GetLSBloc::handle(LSEvent event)
{
    // The bloc may be destroyed during the await; self is checked before any member is touched
    // afterwards.
    const QPointer<GetLSBloc> self(this);
    emitState(LSLoading);
    try {
        const bool refresh =
            event.kind == LSEvents::refreshLS || event.kind == LSEvents::refreshBoxLS;
        // Fetch events send an empty filter and no refresh; refresh events send the text stored
        // when the event was added.
        const QString filter = refresh ? event.searchLS : QString();
        const auto repository = m_repositories();
        const auto reply = co_await repository->getLSListe(filter, refresh);
        if (!self) {
            co_return;
        }
        const std::shared_ptr<LSResponse>& answer = reply.list;
        if (answer) {
            m_response = answer;
            // Only a real answer replaces the last response and the offline note; a missing one
            // leaves both as they were.
            setOfflineNote(::offlineNote(reply));
        }
        switch (event.kind) {
        case LSEvents::fetchLS:
            // Unlike the other events, a missing answer to fetchLS is not turned into an error.
            if (!answer) {
                co_return; // the loading indicator stays
            }
            if (!answer->ls.empty()) {
                emitState(LSLoaded, {}, answer);
            } else {
                emitState(LSListError, QString::fromUtf8(noPropertyMessage));
            }
            break;
        case LSEvents::refreshLS:
            if (!answer) {
                // The thrown text is caught below and becomes the LSListError message.
                throw std::runtime_error(noAnswer);
            }
            // The answer's message "over1000" wins over any list it carries and sends the user to
            // the search field.
            if (answer->message == QLatin1String("over1000")) {
                emitState(LSListError, QString::fromUtf8(useSearchMessage));
            } else if (!answer->ls.empty()) {
                emitState(LSLoaded, {}, answer);
            } else {
                emitState(LSListError, QString::fromUtf8(noPropertyMessage));
            }
            break;
        case LSEvents::fetchBoxLS:
        case LSEvents::refreshBoxLS: {
            if (!answer) {
                throw std::runtime_error(noAnswer);
            }
            if (answer->message == QLatin1String("over1000")) {
                emitState(LSListError, QString::fromUtf8(useSearchMessage));
                break;
            }
            // Filtering comes after the over1000 check, so the no-data-point text appears only
            // when a complete list held none.
            auto filtered = withDataPoint(*answer);
            if (!filtered->ls.empty()) {
                emitState(LSLoaded, {}, std::move(filtered));
            } else {
                emitState(LSListError, QString::fromUtf8(noDataPointMessage));
            }
            break;
        }
        }
    } catch (const std::exception& error) {
        // A failure that arrives after the bloc is gone is dropped.
        if (self) {
            emitState(LSListError, QString::fromUtf8(error.what()));
        }
    }
}

bool GetLSBloc::search(const QString& text, bool boxChoice)
{
    // "ab" shows the info toast and returns false, an empty text returns false silently, and "abc"
    // goes on.
    if (text.size() < 3) {
        if (!text.isEmpty()) {
            m_messages.showInfoToast(QString::fromUtf8(tooShortSearchMessage));
        }
        return false;
    }
    // If the text cannot be stored, nothing is sent, because the event would read the old text
    // from the preferences.
    if (!m_preferences.setString(PrefKey::searchLS, text)) {
        return false;
    }
    add(boxChoice ? LSEvents::refreshBoxLS : LSEvents::refreshLS);
    return true;
}

void GetLSBloc::clearSearch(bool boxChoice)
{
    // Unlike search, there is no length check: the refresh is sent with an empty filter and
    // refresh set.
    m_preferences.setString(PrefKey::searchLS, QString());
    add(boxChoice ? LSEvents::refreshBoxLS : LSEvents::refreshLS);
}

PropertyRow GetLSBloc::openProperty(int row)
{
    const LSModel* property = m_model->at(row);
    // An index outside the list writes nothing and returns an invalid row.
    if (!property) {
        return {};
    }
    m_preferences.setString(PrefKey::lsNr, property->nr.value_or(QString()));
    // Skipped when no cubit was given or when it has been destroyed, which the QPointer reports as
    // null.
    if (m_zwUebernahme) {
        m_zwUebernahme->updateZWBtnState(false);
    }
    return m_model->rowAt(row);
}

#include "moc_GetLSBloc.cpp"
