#pragma once

#include "core/service/ClientStack.h"
#include "views/login/bloc/AuthBloc.h"
#include "views/shared/SessionValues.h"
#include "views/zaehler/bloc/ReadingNavigation.h"
#include "widgets/messages/Messenger.h"

#include <QList>
#include <QSignalSpy>

// The screens' side of a client stack, wired as the application wires it: the reading
// navigation decides the meter view, the session holder ends a session the client finds expired,
// and one messenger takes what the client and the screens' holders show.
class ScreenSession
{
public:
    explicit ScreenSession(ClientStack& stack);

    SessionValues session;
    ReadingNavigation navigation;
    AuthBloc authBloc;
    Messenger messenger;

    struct Message
    {
        Messenger::Kind kind;
        QString text;
    };
    QList<Message> messages() const;
    void clearMessages() { m_shown.clear(); }

private:
    QSignalSpy m_shown{&messenger, &Messenger::messageRequested};
};
