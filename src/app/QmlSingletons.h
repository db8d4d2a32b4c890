/*
 * Registers existing C++ classes as QML singletons without changing those classes. Each
 * ZELVORA_QML_SINGLETON use defines a small gadget struct that names a foreign class and a QML
 * name. The QML engine calls its static create when a script first reaches that singleton, and
 * create looks up the application shown through ZelvoraApplication::shown(). It then returns a
 * member of that application, marked as C++ owned. The engine only borrows these objects, so the
 * application must outlive every engine that uses them.
 */
#pragma once

#include "app/BoxScreenFactory.h"
#include "app/ReadingScreenFactory.h"
#include "app/ScreenFactory.h"
#include "app/UploadScreenFactory.h"
#include "app/ZelvoraApplication.h"
#include "platform/PlatformFacts.h"
#include "theme/AppPalette.h"
#include "theme/ThemeBloc.h"
#include "views/liegenschaften/bloc/OfflinePreparationState.h"
#include "views/login/bloc/AuthBloc.h"
#include "views/main/bloc/StartScreenState.h"
#include "views/main/bloc/StoreRecoveryNotice.h"
#include "views/shared/SessionValues.h"
#include "views/zaehler/bloc/GueltigeDatumCubit.h"
#include "views/zaehler/bloc/ReadingNavigation.h"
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
template <class T> T* served(T& instance)
{
    // Without CppOwnership the engine could treat a returned object as its own and delete it; here
    // the application keeps the object alive.
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

inline ZelvoraApplication& application()
{
    // A singleton may only be created after an application is shown; the assert checks this in
    // debug builds.
    Q_ASSERT_X(ZelvoraApplication::shown(), "QmlSingletons", "no application shown");
    return *ZelvoraApplication::shown();
}
} // namespace QmlSingletons

// QML name, C++ class, and the instance as an expression over `app`, the application shown.
// moc expands the macro, so each use is one registered singleton.
#define ZELVORA_QML_SINGLETON(QmlName, Class, instance)                                            \
    struct QmlName##QmlSingleton                                                                   \
    {                                                                                              \
        Q_GADGET                                                                                   \
        QML_FOREIGN(Class)                                                                         \
        QML_NAMED_ELEMENT(QmlName)                                                                 \
        QML_SINGLETON                                                                              \
    public:                                                                                        \
        static Class* create(QQmlEngine*, QJSEngine*)                                              \
        {                                                                                          \
            ZelvoraApplication& app = QmlSingletons::application();                                \
            return QmlSingletons::served(instance);                                                \
        }                                                                                          \
    };

// The third argument is pasted into create, where `app` is bound, so each expression is evaluated
// only when an engine first asks for that singleton. Example: ThemeBloc resolves
// app.holders().theme() at that moment, not at startup.
ZELVORA_QML_SINGLETON(PlatformFacts, PlatformFacts, app.platformFacts())
ZELVORA_QML_SINGLETON(SessionValues, SessionValues, app.sessionValues())
ZELVORA_QML_SINGLETON(ReadingNavigation, ReadingNavigation, app.readingNavigation())
ZELVORA_QML_SINGLETON(Messages, Messenger, app.messenger())
ZELVORA_QML_SINGLETON(StoreRecovery, StoreRecoveryNotice, app.storeRecoveryNotice())
ZELVORA_QML_SINGLETON(Session, AuthBloc, app.authBloc())
ZELVORA_QML_SINGLETON(Screens, ScreenFactory, app.screens())
ZELVORA_QML_SINGLETON(ReadingScreens, ReadingScreenFactory, app.readingScreens())
ZELVORA_QML_SINGLETON(BoxScreens, BoxScreenFactory, app.boxScreens())
ZELVORA_QML_SINGLETON(UploadScreens, UploadScreenFactory, app.uploadScreens())
ZELVORA_QML_SINGLETON(Shell, StartScreenState, app.startScreenState())
ZELVORA_QML_SINGLETON(ThemeBloc, ThemeBloc, app.holders().theme())
ZELVORA_QML_SINGLETON(AppPalette, AppPalette, app.holders().palette())
ZELVORA_QML_SINGLETON(TapCubit, TapCubit, app.holders().tap())
ZELVORA_QML_SINGLETON(GueltigeDatumCubit, GueltigeDatumCubit, app.holders().validPeriod())
ZELVORA_QML_SINGLETON(SavedPostsCubit, SavedPostsCubit, app.holders().savedPosts())
ZELVORA_QML_SINGLETON(ShowZWSaveCubit, ShowZWSaveCubit, app.holders().showSave())
ZELVORA_QML_SINGLETON(OfflinePreparation, OfflinePreparationState,
                      app.holders().offlinePreparation())
