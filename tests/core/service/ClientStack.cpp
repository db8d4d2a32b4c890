/*
 * Builds a RepositoryContext that points at this stack's own store, preferences, fakes and gates,
 * so every Repository made by repository() shares them. The session state goes from 0 to 1 when
 * openSession succeeds, and to 2 once the context's closeSession callback has finished closing
 * through StoredSession.
 */
#include "ClientStack.h"

#include "records/RecordAdapters.h"
#include "service/StoredSession.h"

#include <QDir>
#include <qcoro/qcorotask.h>

namespace {
// Ends the session as the application does when the client finds it expired: started, not
// awaited, with a client of its own.
QCoro::Task<> closeSession(std::unique_ptr<Repository> client, PreferencesStore& prefs,
                           int& sessionState)
{
    co_await StoredSession(prefs).close(std::move(client));
    // Set only after close completes; the task is started without being awaited, so the caller
    // goes on while it runs.
    sessionState = 2;
}
} // namespace

ClientStack::ClientStack(const QUrl& serviceUrl, const QString& directory, int transferTimeoutMs)
{
    registerRecordAdapters(store);
    store.init(directory);
    prefs = std::make_unique<SettingsPreferences>(QDir(directory).filePath("prefs.ini"));
    context.settings.mainUrl = serviceUrl.toString();
    context.settings.transferTimeoutMs = transferTimeoutMs;
    context.network = &network;
    context.connectivity = &connectivity;
    context.preferences = prefs.get();
    context.store = &store;
    context.messages = &recorder;
    // Reads zaehlerView at each call, so a test can change it after construction.
    context.isZaehlerView = [this] {
        return zaehlerView;
    };
    context.resubmission = &resubmission;
    context.writeLane = &writeLane;
    context.queueLedger = &queueLedger;
    context.closeSession = [this] {
        // Each close gets a fresh Repository of its own.
        closeSession(repository(), *prefs, m_sessionState);
    };
}

std::unique_ptr<Repository> ClientStack::repository() const
{
    return std::make_unique<Repository>(context);
}

bool ClientStack::openSession(const QString& login, const QString& sessionId)
{
    // An empty session id is refused without touching the preferences; on any failure the state
    // stays as it was.
    if (sessionId.isEmpty() || !StoredSession(*prefs).open(login, sessionId)) {
        return false;
    }
    m_sessionState = 1;
    return true;
}
