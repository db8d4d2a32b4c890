/*
 * Builds the run-long state holders once, each created as a child of owner so that owner's
 * destruction frees them. The saved-posts holder gets the store, preferences and repository
 * factory; the offline-preparation state gets the repository context, preferences and messages.
 */
#include "ApplicationHolders.h"

#include "theme/AppPalette.h"
#include "theme/ThemeBloc.h"
#include "views/liegenschaften/bloc/OfflinePreparationState.h"
#include "views/upload/bloc/FileCubit.h"
#include "views/zaehler/bloc/GueltigeDatumCubit.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

// The palette is built from *m_theme. This works only because m_theme is declared before
// m_palette, and members are initialised in declaration order.
ApplicationHolders::ApplicationHolders(LocalStore& store, PreferencesStore& preferences,
                                       const RepositoryFactory& repositories,
                                       const RepositoryContext& context, MessageSink& messages,
                                       QObject* owner)
    : m_theme(new ThemeBloc(owner)), m_palette(new AppPalette(*m_theme, owner)),
      m_tap(new TapCubit(owner)), m_validPeriod(new GueltigeDatumCubit(owner)),
      m_savedPosts(new SavedPostsCubit(store, preferences, repositories, owner)),
      m_showSave(new ShowZWSaveCubit(owner)), m_takeOver(new ZWUebernahmeCubit(owner)),
      m_takeOverNotice(new ZWDialogCubit(preferences, owner)), m_files(new FileCubit(owner)),
      m_offlinePreparation(new OfflinePreparationState(context, preferences, messages, owner))
{}
