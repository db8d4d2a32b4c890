/*
 * Each method builds a new state object with the calling screen as QObject parent, so Qt deletes
 * it together with the screen. The objects are wired to the application's shared pieces: the
 * shared preferences, the messenger, the reading navigation and the holders from app.holders().
 * Most of them also take a repository factory rather than a single repository, so they can make a
 * fresh API client whenever they need one. The factory itself keeps only a reference to the
 * application.
 */
#include "ReadingScreenFactory.h"

#include "app/ZelvoraApplication.h"
#include "platform/Platform.h"
#include "platform/PluginRegistry.h"
#include "platform/barcode/BarcodeScanner.h"
#include "service/Repository.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/shared/SessionValues.h"
#include "views/wohnungen/bloc/GetWohnungBloc.h"
#include "views/zaehler/bloc/GetZWBloc.h"
#include "views/zaehler/bloc/GetZaehlerBloc.h"
#include "views/zaehler/bloc/PendingReadingsState.h"
#include "views/zaehler/bloc/ReadingDateField.h"
#include "views/zaehler/bloc/ReadingNavigation.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeFlow.h"
#include "widgets/messages/Messenger.h"

namespace {
// The callable captures the application by reference, so it must not outlive the application. Each
// call returns a new repository from makeRepository.
RepositoryFactory repositoriesOf(ZelvoraApplication& app)
{
    // Example: a bloc that calls the factory twice gets two separate repositories.
    return [&app] {
        return app.makeRepository();
    };
}
} // namespace

ReadingScreenFactory::ReadingScreenFactory(ZelvoraApplication& application, QObject* parent)
    : QObject(parent), m_application(application)
{}

GetLSBloc* ReadingScreenFactory::getLSBloc(QObject* screen)
{
    auto& app = m_application;
    auto* bloc = new GetLSBloc(repositoriesOf(app), *app.repositoryContext().preferences,
                               app.messenger(), &app.holders().takeOver(), screen);
    // Each list model gets its own ListRowFacts over the shared store.
    bloc->listModel()->setRowFacts(std::make_shared<ListRowFacts>(app.store()));
    return bloc;
}

GetWohnungBloc* ReadingScreenFactory::getWohnungBloc(QObject* screen)
{
    auto& app = m_application;
    auto* bloc =
        new GetWohnungBloc(repositoriesOf(app), *app.repositoryContext().preferences, screen);
    // As with GetLSBloc, the row facts are set after construction on the bloc's own list model.
    bloc->listModel()->setRowFacts(std::make_shared<ListRowFacts>(app.store()));
    return bloc;
}

GetZaehlerBloc* ReadingScreenFactory::getZaehlerBloc(QObject* screen)
{
    auto& app = m_application;
    // The meter list shares the reading navigation and the saved-posts holder with the other
    // reading screens, so a selection made in one screen is seen by the next.
    return new GetZaehlerBloc(repositoriesOf(app), *app.repositoryContext().preferences,
                              app.readingNavigation(), &app.holders().savedPosts(), screen);
}

GetZWBloc* ReadingScreenFactory::getZWBloc(QObject* screen)
{
    auto& app = m_application;
    const auto& holders = app.holders();
    // This one is wired to three holders: saved posts, take-over and show-save.
    return new GetZWBloc(repositoriesOf(app), *app.repositoryContext().preferences, app.messenger(),
                         app.readingNavigation(), &holders.savedPosts(), &holders.takeOver(),
                         &holders.showSave(), screen);
}

ZWUebernahmeFlow* ReadingScreenFactory::zwUebernahmeFlow(QObject* screen)
{
    auto& app = m_application;
    const auto& holders = app.holders();
    // Unlike the blocs above, the flow also reads the store directly and gets the session values
    // and the platform flags.
    return new ZWUebernahmeFlow(repositoriesOf(app), app.store(),
                                *app.repositoryContext().preferences, app.messenger(),
                                app.sessionValues(), Platform::flags(), &holders.takeOver(),
                                &holders.takeOverNotice(), screen);
}

ReadingDateField* ReadingScreenFactory::readingDateField(QObject* screen,
                                                         const QString& initialDate)
{
    auto& app = m_application;
    // initialDate is handed through unchanged; the tap holder is shared with the other screens.
    return new ReadingDateField(repositoriesOf(app), *app.repositoryContext().preferences,
                                &app.holders().tap(), initialDate, screen);
}

PendingReadingsState* ReadingScreenFactory::pendingReadingsState(QObject* screen)
{
    auto& app = m_application;
    // It needs both the store and the queue ledger, beside a repository factory for talking to the
    // service.
    return new PendingReadingsState(app.store(), app.queueLedger(), repositoriesOf(app),
                                    *app.repositoryContext().preferences, app.messenger(),
                                    app.readingNavigation(), &app.holders().savedPosts(), screen);
}

MeterSearchState* ReadingScreenFactory::meterSearchState(QObject* screen)
{
    auto& app = m_application;
    // The barcode scanner is looked up only on mobile platforms; everywhere else the state is
    // given nullptr.
    auto* scanner = Platform::flags().isMobile ? app.plugins().get<BarcodeScanner>() : nullptr;
    return new MeterSearchState(app.store(), *app.repositoryContext().preferences,
                                &app.holders().takeOver(), scanner, screen);
}

#include "moc_ReadingScreenFactory.cpp"
