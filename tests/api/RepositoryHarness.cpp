#include "RepositoryHarness.h"

#include "app/RecordAdapters.h"
#include "utilities/SharedPref.h"

#include <QTest>
#include <qcoro/qcorotask.h>

RepositoryHarness::RepositoryHarness(QStringList serviceArguments, int transferTimeoutMs)
    : service(std::move(serviceArguments))
{
    registerRecordAdapters(store);
    store.init(dir.path());
    prefs = std::make_unique<SettingsPreferences>(dir.filePath("prefs.ini"));
    SharedPref::init(*prefs);
    globals = std::make_unique<AppGlobals>(launcher, packageInfo);
    context.settings.mainUrl = service.baseUrl().toString();
    context.settings.transferTimeoutMs = transferTimeoutMs;
    context.network = &network;
    context.connectivity = &connectivity;
    context.preferences = prefs.get();
    context.store = &store;
    context.globals = globals.get();
    context.resubmission = &resubmission;
    authBloc = std::make_unique<AuthBloc>(*prefs, *globals, [this] { return repository(); });
    context.closeSession = [this] {
        authBloc->closeSession();
    };
    m_messageSpy = std::make_unique<QSignalSpy>(&messenger, &Messenger::messageRequested);
}

std::unique_ptr<Repository> RepositoryHarness::repository() const
{
    return std::make_unique<Repository>(context);
}

bool RepositoryHarness::logIn(const char* login, const char* password)
{
    const QString session = service.login(login, password);
    if (session.isEmpty()) {
        return false;
    }
    return QCoro::waitFor(authBloc->openSession(login, session));
}

QList<RepositoryHarness::Message> RepositoryHarness::messages() const
{
    QList<Message> result;
    for (const auto& arguments : *m_messageSpy) {
        result.append({arguments.at(0).value<Messenger::Kind>(), arguments.at(1).toString()});
    }
    return result;
}

nlohmann::ordered_json RepositoryHarness::requestsTo(const QString& prefix)
{
    nlohmann::ordered_json matching = nlohmann::ordered_json::array();
    for (const auto& entry : service.requests()) {
        if (QString::fromStdString(entry.value("path", "")).startsWith(prefix)) {
            matching.push_back(entry);
        }
    }
    return matching;
}
