#pragma once

#include "FakeConnectivity.h"
#include "platform/BuildPackageInfo.h"
#include "platform/DesktopUrlLauncher.h"
#include "platform/SettingsPreferences.h"
#include "service/Repository.h"
#include "service/ResubmissionGate.h"
#include "service/WriteLane.h"
#include "store/LocalStore.h"
#include "utilities/AppGlobals.h"
#include "views/login/bloc/AuthBloc.h"
#include "widgets/messages/Messenger.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

// The application's side of the service link, wired as the application does: the store and
// preferences in a directory, fake connectivity, the real session state and messenger.
class ClientStack
{
public:
    ClientStack(const QUrl& serviceUrl, const QString& directory, int transferTimeoutMs);

    std::unique_ptr<Repository> repository() const;
    // Opens a session the service issued, as the login screen would.
    bool openSession(const QString& login, const QString& sessionId);

    struct Message
    {
        Messenger::Kind kind;
        QString text;
    };
    QList<Message> messages() const;
    void clearMessages() { m_messageSpy->clear(); }

    LocalStore store;
    std::unique_ptr<SettingsPreferences> prefs;
    FakeConnectivity connectivity;
    DesktopUrlLauncher launcher;
    BuildPackageInfo packageInfo;
    std::unique_ptr<AppGlobals> globals;
    QNetworkAccessManager network;
    ResubmissionGate resubmission;
    WriteLane writeLane;
    Messenger messenger;
    std::unique_ptr<AuthBloc> authBloc;
    RepositoryContext context;

private:
    std::unique_ptr<QSignalSpy> m_messageSpy;
};
