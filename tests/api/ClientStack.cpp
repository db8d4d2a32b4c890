/*
 * Wires the client side against a given service URL and directory. It fills a RepositoryContext
 * from which each repository() result is built, and it records every posted notice through a
 * signal spy for later inspection.
 */
#include "ClientStack.h"

#include "preferences/SharedPref.h"
#include "records/RecordAdapters.h"

#include <QDir>
#include <qcoro/qcorotask.h>

ClientStack::ClientStack(const QUrl& serviceUrl, const QString& directory, int transferTimeoutMs)
{
    registerRecordAdapters(store);
    store.init(directory);
    prefs = std::make_unique<SettingsPreferences>(QDir(directory).filePath("prefs.ini"));
    // SharedPref is pointed at prefs, so prefs must be created before this call.
    SharedPref::init(*prefs);
    globals = std::make_unique<AppGlobals>(launcher, packageInfo);
    context.settings.mainUrl = serviceUrl.toString();
    context.settings.transferTimeoutMs = transferTimeoutMs;
    context.network = &network;
    context.connectivity = &connectivity;
    context.preferences = prefs.get();
    context.store = &store;
    context.messages = &messenger;
    // These lambdas capture this, so the stack must outlive any repository or session that calls
    // them.
    context.isZaehlerView = [this] {
        return globals->isZaehlerView();
    };
    context.resubmission = &resubmission;
    context.writeLane = &writeLane;
    authBloc = std::make_unique<AuthBloc>(*prefs, *globals, [this] { return repository(); });
    context.closeSession = [this] {
        authBloc->closeSession();
    };
    // The spy is attached last, so it records only notices posted after construction;
    // clearMessages empties it.
    m_messageSpy = std::make_unique<QSignalSpy>(&messenger, &Messenger::messageRequested);
}

std::unique_ptr<Repository> ClientStack::repository() const
{
    return std::make_unique<Repository>(context);
}

bool ClientStack::openSession(const QString& login, const QString& sessionId)
{
    // An empty session id returns false without asking authBloc at all.
    return !sessionId.isEmpty() && QCoro::waitFor(authBloc->openSession(login, sessionId));
}

QList<ClientStack::Message> ClientStack::messages() const
{
    QList<Message> result;
    for (const auto& arguments : *m_messageSpy) {
        // Argument 0 is the kind and argument 1 the text, in the order of messageRequested's
        // parameters.
        result.append({arguments.at(0).value<Messenger::Kind>(), arguments.at(1).toString()});
    }
    return result;
}
