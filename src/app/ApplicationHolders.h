#pragma once

#include "service/RepositoryContext.h"
#include "service/RepositoryFactory.h"

class AppPalette;
class FileCubit;
class GueltigeDatumCubit;
class LocalStore;
class MessageSink;
class OfflinePreparationState;
class PreferencesStore;
class QObject;
class SavedPostsCubit;
class ShowZWSaveCubit;
class TapCubit;
class ThemeBloc;
class ZWDialogCubit;
class ZWUebernahmeCubit;

// The state holders that live for the whole run and that several screens share. The
// composition root makes them once, at start, and hands them to the screens' factories and to
// QML; `owner` owns them.
class ApplicationHolders
{
public:
    ApplicationHolders(LocalStore& store, PreferencesStore& preferences,
                       const RepositoryFactory& repositories, const RepositoryContext& context,
                       MessageSink& messages, QObject* owner);

    ThemeBloc& theme() const { return *m_theme; }
    AppPalette& palette() const { return *m_palette; }
    TapCubit& tap() const { return *m_tap; }
    GueltigeDatumCubit& validPeriod() const { return *m_validPeriod; }
    SavedPostsCubit& savedPosts() const { return *m_savedPosts; }
    ShowZWSaveCubit& showSave() const { return *m_showSave; }
    ZWUebernahmeCubit& takeOver() const { return *m_takeOver; }
    ZWDialogCubit& takeOverNotice() const { return *m_takeOverNotice; }
    FileCubit& files() const { return *m_files; }
    OfflinePreparationState& offlinePreparation() const { return *m_offlinePreparation; }

private:
    ThemeBloc* m_theme;
    AppPalette* m_palette;
    TapCubit* m_tap;
    GueltigeDatumCubit* m_validPeriod;
    SavedPostsCubit* m_savedPosts;
    ShowZWSaveCubit* m_showSave;
    ZWUebernahmeCubit* m_takeOver;
    ZWDialogCubit* m_takeOverNotice;
    FileCubit* m_files;
    OfflinePreparationState* m_offlinePreparation;
};
