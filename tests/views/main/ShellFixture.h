/*
 * Builds one complete main shell for tests. It keeps settings in a temporary folder, uses a
 * recording launcher instead of a real browser and fixes the portal address, with the start and
 * home screen states on top. accountOf makes the account the tests hand to setAccount.
 */
#pragma once

#include "fixtures/RecordingLauncher.h"
#include "platform/Platform.h"
#include "platform/UrlLauncher.h"
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "views/consumption/bloc/ConsumptionPortal.h"
#include "views/main/bloc/HomeScreenState.h"
#include "views/main/bloc/StartScreenState.h"
#include "views/shared/SessionValues.h"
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

    // Members are built in declaration order, not in the order of this list. directory must come
    // before preferences, and launcher, messenger, session, consumption and shell before whatever
    // takes them, so reordering the fields below would pass unbuilt objects.
    explicit ShellFixture(PlatformKind platform, bool isTest = false)
        : flags(PlatformFlags::of(platform)), preferences(directory.filePath("prefs.ini")),
          consumption(portal, launcher, messenger), shell(session, flags, messenger),
          home(shell, consumption, preferences, flags, isTest)
    {}

    PlatformFlags flags;
    // It is removed with the fixture, so each fixture gets a fresh prefs.ini location.
    QTemporaryDir directory;
    RecordingLauncher launcher;
    SettingsPreferences preferences;
    Messenger messenger;
    SessionValues session;
    ConsumptionPortal consumption;
    StartScreenState shell;
    HomeScreenState home;
};
