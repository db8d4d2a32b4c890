#pragma once

#include "FakeConnectivity.h"
#include "fakes/MessageRecorder.h"
#include "preferences/SettingsPreferences.h"
#include "service/QueueLedger.h"
#include "service/Repository.h"
#include "service/ResubmissionGate.h"
#include "service/WriteLane.h"
#include "store/LocalStore.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>

// The application's side of the service link, wired as the application does: the store and
// preferences in a directory, fake connectivity, a recorder for what the client would show.
// A session the client ends is forgotten here as the application's session holder forgets it.
class ClientStack
{
public:
    ClientStack(const QUrl& serviceUrl, const QString& directory, int transferTimeoutMs);

    std::unique_ptr<Repository> repository() const;
    // Opens a session the service issued, as the login screen would.
    bool openSession(const QString& login, const QString& sessionId);

    using Message = MessageRecorder::Message;
    const QList<Message>& messages() const { return recorder.messages(); }
    void clearMessages() { recorder.clear(); }

    // 0 before any session, 1 while one is open, 2 once the client ended it.
    int sessionState() const { return m_sessionState; }

    LocalStore store;
    std::unique_ptr<SettingsPreferences> prefs;
    FakeConnectivity connectivity;
    QNetworkAccessManager network;
    ResubmissionGate resubmission;
    WriteLane writeLane;
    QueueLedger queueLedger{store};
    MessageRecorder recorder;
    // The meter view the reading screens show.
    bool zaehlerView = true;
    RepositoryContext context;

private:
    int m_sessionState = 0;
};
