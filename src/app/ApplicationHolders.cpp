#include "ApplicationHolders.h"

#include "app/HolderRegistry.h"
#include "app/ZelvoraApplication.h"
#include "service/Repository.h"
#include "utilities/AppPalette.h"
#include "utilities/ThemeBloc.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/menu/bloc/GetAccountBloc.h"
#include "views/upload/bloc/FileCubit.h"
#include "views/wohnungen/bloc/GetWohnungBloc.h"
#include "views/zaehler/bloc/GetZWBloc.h"
#include "views/zaehler/bloc/GetZaehlerBloc.h"
#include "views/zaehler/bloc/GueltigeDatumCubit.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

void registerApplicationHolders(HolderRegistry& holders, ZelvoraApplication& application)
{
    // A fresh API client per use; state machines ask for one per event.
    const RepositoryFactory repositories = [&application] {
        return application.makeRepository();
    };
    auto preferences = [&application]() -> PreferencesStore& {
        return *application.repositoryContext().preferences;
    };

    holders.add<ThemeBloc>();
    holders.add<AppPalette>([&application](QObject* parent) {
        return new AppPalette(*application.holders().get<ThemeBloc>(), parent);
    });
    holders.add<GetAccountBloc>(
        [repositories](QObject* parent) { return new GetAccountBloc(repositories, parent); });
    holders.add<GetLSBloc>([&application, repositories, preferences](QObject* parent) {
        return new GetLSBloc(repositories, preferences(),
                             application.holders().get<ZWUebernahmeCubit>(), parent);
    });
    holders.add<GetWohnungBloc>([repositories, preferences](QObject* parent) {
        return new GetWohnungBloc(repositories, preferences(), parent);
    });
    holders.add<GetZaehlerBloc>([&application, repositories, preferences](QObject* parent) {
        return new GetZaehlerBloc(repositories, preferences(), application.globals(),
                                  application.holders().get<SavedPostsCubit>(), parent);
    });
    holders.add<GetZWBloc>([&application, repositories, preferences](QObject* parent) {
        auto& registry = application.holders();
        return new GetZWBloc(repositories, preferences(), application.globals(),
                             registry.get<SavedPostsCubit>(), registry.get<ZWUebernahmeCubit>(),
                             registry.get<ShowZWSaveCubit>(), parent);
    });
    holders.add<TapCubit>();
    holders.add<GueltigeDatumCubit>();
    holders.add<SavedPostsCubit>([&application, repositories, preferences](QObject* parent) {
        return new SavedPostsCubit(application.store(), preferences(), repositories, parent);
    });
    holders.add<ShowZWSaveCubit>();
    holders.add<FileCubit>();
    holders.add<ZWUebernahmeCubit>();
    holders.add<ZWDialogCubit>(
        [preferences](QObject* parent) { return new ZWDialogCubit(preferences(), parent); });
}
