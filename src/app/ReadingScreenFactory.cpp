#include "ReadingScreenFactory.h"

#include "app/HolderRegistry.h"
#include "app/ZelvoraApplication.h"
#include "service/Repository.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/wohnungen/bloc/GetWohnungBloc.h"
#include "views/zaehler/bloc/GetZWBloc.h"
#include "views/zaehler/bloc/GetZaehlerBloc.h"
#include "views/zaehler/bloc/PendingReadingsState.h"
#include "views/zaehler/bloc/ReadingDateField.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeFlow.h"

namespace {
RepositoryFactory repositoriesOf(ZelvoraApplication& app)
{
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
    return new GetLSBloc(repositoriesOf(app), *app.repositoryContext().preferences,
                         app.holders().get<ZWUebernahmeCubit>(), screen);
}

GetWohnungBloc* ReadingScreenFactory::getWohnungBloc(QObject* screen)
{
    auto& app = m_application;
    return new GetWohnungBloc(repositoriesOf(app), *app.repositoryContext().preferences, screen);
}

GetZaehlerBloc* ReadingScreenFactory::getZaehlerBloc(QObject* screen)
{
    auto& app = m_application;
    return new GetZaehlerBloc(repositoriesOf(app), *app.repositoryContext().preferences,
                              app.globals(), app.holders().get<SavedPostsCubit>(), screen);
}

GetZWBloc* ReadingScreenFactory::getZWBloc(QObject* screen)
{
    auto& app = m_application;
    auto& holders = app.holders();
    return new GetZWBloc(repositoriesOf(app), *app.repositoryContext().preferences, app.globals(),
                         holders.get<SavedPostsCubit>(), holders.get<ZWUebernahmeCubit>(),
                         holders.get<ShowZWSaveCubit>(), screen);
}

ZWUebernahmeFlow* ReadingScreenFactory::zwUebernahmeFlow(QObject* screen)
{
    auto& app = m_application;
    auto& holders = app.holders();
    return new ZWUebernahmeFlow(
        repositoriesOf(app), app.store(), *app.repositoryContext().preferences, app.globals(),
        holders.get<ZWUebernahmeCubit>(), holders.get<ZWDialogCubit>(), screen);
}

ReadingDateField* ReadingScreenFactory::readingDateField(QObject* screen,
                                                         const QString& initialDate)
{
    auto& app = m_application;
    return new ReadingDateField(repositoriesOf(app), *app.repositoryContext().preferences,
                                app.holders().get<TapCubit>(), initialDate, screen);
}

PendingReadingsState* ReadingScreenFactory::pendingReadingsState(QObject* screen)
{
    auto& app = m_application;
    return new PendingReadingsState(app.store(), app.queueLedger(), repositoriesOf(app),
                                    *app.repositoryContext().preferences, app.globals(),
                                    app.holders().get<SavedPostsCubit>(), screen);
}
