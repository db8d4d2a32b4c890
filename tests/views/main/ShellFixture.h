#pragma once

#include "fixtures/RecordingLauncher.h"
#include "platform/BuildPackageInfo.h"
#include "platform/UrlLauncher.h"
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "utilities/AppGlobals.h"
#include "utilities/Platform.h"
#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/main/bloc/HomeScreenState.h"
#include "views/main/bloc/StartScreenState.h"
#include "widgets/messages/Messenger.h"

#include <QTemporaryDir>

inline AccountModel accountOf(bool isMieter, bool kannAblesen)
{
    AccountModel account;
    account.isMieter = isMieter;
    account.kannAblesen = kannAblesen;
    return account;
}

// One shell with its home screen on the given platform, wired as the composition root does.
struct ShellFixture
{
    static constexpr const char* portal = "https://portal.example/verbrauch/";

    explicit ShellFixture(PlatformKind platform, bool isTest = false)
        : flags(PlatformFlags::of(platform)), preferences(directory.filePath("prefs.ini")),
          globals(launcher, packageInfo), consumption(portal, launcher, messenger),
          shell(globals, flags), home(shell, consumption, preferences, flags, isTest)
    {}

    PlatformFlags flags;
    QTemporaryDir directory;
    RecordingLauncher launcher;
    BuildPackageInfo packageInfo;
    SettingsPreferences preferences;
    Messenger messenger;
    AppGlobals globals;
    ConsumptionPortal consumption;
    StartScreenState shell;
    HomeScreenState home;
};
