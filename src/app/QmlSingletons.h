#pragma once

#include "app/BoxScreenFactory.h"
#include "app/HolderRegistry.h"
#include "app/ReadingScreenFactory.h"
#include "app/ScreenFactory.h"
#include "app/StoreRecoveryNotice.h"
#include "app/UploadScreenFactory.h"
#include "app/ZelvoraApplication.h"
#include "platform/barcode/CameraScanSession.h"
#include "utilities/AppGlobals.h"
#include "utilities/AppPalette.h"
#include "utilities/ThemeBloc.h"
#include "views/login/bloc/AuthBloc.h"
#include "views/main/bloc/StartScreenState.h"
#include "views/zaehler/bloc/GueltigeDatumCubit.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "widgets/messages/Messenger.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The application-wide objects QML reaches by name. The composition root makes them; each
// engine is served the instances of the application shown last and never owns them.
namespace QmlSingletons {
template <class T> T* served(T* instance)
{
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

inline ZelvoraApplication& application()
{
    Q_ASSERT_X(ZelvoraApplication::shown(), "QmlSingletons", "no application shown");
    return *ZelvoraApplication::shown();
}

template <class T> T* holder()
{
    return served(application().holders().get<T>());
}
} // namespace QmlSingletons

struct GlobalsSingleton
{
    Q_GADGET
    QML_FOREIGN(AppGlobals)
    QML_NAMED_ELEMENT(Globals)
    QML_SINGLETON
public:
    static AppGlobals* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().globals());
    }
};

struct MessagesSingleton
{
    Q_GADGET
    QML_FOREIGN(Messenger)
    QML_NAMED_ELEMENT(Messages)
    QML_SINGLETON
public:
    static Messenger* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().messenger());
    }
};

struct StoreRecoverySingleton
{
    Q_GADGET
    QML_FOREIGN(StoreRecoveryNotice)
    QML_NAMED_ELEMENT(StoreRecovery)
    QML_SINGLETON
public:
    static StoreRecoveryNotice* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().storeRecoveryNotice());
    }
};

struct SessionSingleton
{
    Q_GADGET
    QML_FOREIGN(AuthBloc)
    QML_NAMED_ELEMENT(Session)
    QML_SINGLETON
public:
    static AuthBloc* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().authBloc());
    }
};

struct ScreensSingleton
{
    Q_GADGET
    QML_FOREIGN(ScreenFactory)
    QML_NAMED_ELEMENT(Screens)
    QML_SINGLETON
public:
    static ScreenFactory* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().screens());
    }
};

struct ReadingScreensSingleton
{
    Q_GADGET
    QML_FOREIGN(ReadingScreenFactory)
    QML_NAMED_ELEMENT(ReadingScreens)
    QML_SINGLETON
public:
    static ReadingScreenFactory* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().readingScreens());
    }
};

struct BoxScreensSingleton
{
    Q_GADGET
    QML_FOREIGN(BoxScreenFactory)
    QML_NAMED_ELEMENT(BoxScreens)
    QML_SINGLETON
public:
    static BoxScreenFactory* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().boxScreens());
    }
};

struct CameraScanSingleton
{
    Q_GADGET
    QML_FOREIGN(CameraScanSession)
    QML_NAMED_ELEMENT(CameraScan)
    QML_SINGLETON
public:
    static CameraScanSession* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(QmlSingletons::application().cameraScanSession());
    }
};

struct UploadScreensSingleton
{
    Q_GADGET
    QML_FOREIGN(UploadScreenFactory)
    QML_NAMED_ELEMENT(UploadScreens)
    QML_SINGLETON
public:
    static UploadScreenFactory* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().uploadScreens());
    }
};

struct ShellSingleton
{
    Q_GADGET
    QML_FOREIGN(StartScreenState)
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
public:
    static StartScreenState* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::served(&QmlSingletons::application().startScreenState());
    }
};

// The holders below are made on their first lookup and kept for the run.
struct ThemeBlocSingleton
{
    Q_GADGET
    QML_FOREIGN(ThemeBloc)
    QML_NAMED_ELEMENT(ThemeBloc)
    QML_SINGLETON
public:
    static ThemeBloc* create(QQmlEngine*, QJSEngine*) { return QmlSingletons::holder<ThemeBloc>(); }
};

struct AppPaletteSingleton
{
    Q_GADGET
    QML_FOREIGN(AppPalette)
    QML_NAMED_ELEMENT(AppPalette)
    QML_SINGLETON
public:
    static AppPalette* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::holder<AppPalette>();
    }
};

struct TapCubitSingleton
{
    Q_GADGET
    QML_FOREIGN(TapCubit)
    QML_NAMED_ELEMENT(TapCubit)
    QML_SINGLETON
public:
    static TapCubit* create(QQmlEngine*, QJSEngine*) { return QmlSingletons::holder<TapCubit>(); }
};

struct GueltigeDatumCubitSingleton
{
    Q_GADGET
    QML_FOREIGN(GueltigeDatumCubit)
    QML_NAMED_ELEMENT(GueltigeDatumCubit)
    QML_SINGLETON
public:
    static GueltigeDatumCubit* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::holder<GueltigeDatumCubit>();
    }
};

struct SavedPostsCubitSingleton
{
    Q_GADGET
    QML_FOREIGN(SavedPostsCubit)
    QML_NAMED_ELEMENT(SavedPostsCubit)
    QML_SINGLETON
public:
    static SavedPostsCubit* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::holder<SavedPostsCubit>();
    }
};

struct ShowZWSaveCubitSingleton
{
    Q_GADGET
    QML_FOREIGN(ShowZWSaveCubit)
    QML_NAMED_ELEMENT(ShowZWSaveCubit)
    QML_SINGLETON
public:
    static ShowZWSaveCubit* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingletons::holder<ShowZWSaveCubit>();
    }
};
