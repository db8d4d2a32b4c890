#pragma once

#include "FakeConnectivity.h"
#include "api/Repository.h"
#include "api/ResubmissionGate.h"
#include "fixtures/ReferenceService.h"
#include "platform/BuildPackageInfo.h"
#include "platform/DesktopUrlLauncher.h"
#include "platform/SettingsPreferences.h"
#include "store/LocalStore.h"
#include "utilities/AppGlobals.h"
#include "views/login/bloc/AuthBloc.h"
#include "widgets/messages/Messenger.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// Everything an API client needs, wired as the application does, against a fresh reference
// service: a store and preferences in a temp dir, fake connectivity, the real session state.
class RepositoryHarness
{
public:
    explicit RepositoryHarness(QStringList serviceArguments = {}, int transferTimeoutMs = 30000);

    std::unique_ptr<Repository> repository() const;
    // Logs in through the service and opens the session as the login screen would.
    bool logIn(const char* login, const char* password);

    struct Message
    {
        Messenger::Kind kind;
        QString text;
    };
    QList<Message> messages() const;
    void clearMessages() { m_messageSpy->clear(); }
    // Requests the service received for paths starting with prefix.
    nlohmann::ordered_json requestsTo(const QString& prefix);

    ReferenceService service;
    QTemporaryDir dir;
    LocalStore store;
    std::unique_ptr<SettingsPreferences> prefs;
    FakeConnectivity connectivity;
    DesktopUrlLauncher launcher;
    BuildPackageInfo packageInfo;
    std::unique_ptr<AppGlobals> globals;
    QNetworkAccessManager network;
    ResubmissionGate resubmission;
    Messenger messenger;
    std::unique_ptr<AuthBloc> authBloc;
    RepositoryContext context;

private:
    std::unique_ptr<QSignalSpy> m_messageSpy;
};
