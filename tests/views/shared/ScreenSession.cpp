/*
 * Hooks this session's navigation, auth holder and messenger into the stack's context through
 * lambdas that capture this, and turns what the messenger emitted into kind-and-text pairs.
 */
#include "ScreenSession.h"

ScreenSession::ScreenSession(ClientStack& stack)
    : authBloc(*stack.prefs, session, [&stack] { return stack.repository(); })
{
    stack.context.isZaehlerView = [this] {
        return navigation.isZaehlerView();
    };
    stack.context.closeSession = [this] {
        authBloc.closeSession();
    };
    stack.context.messages = &messenger;
}

QList<ScreenSession::Message> ScreenSession::messages() const
{
    QList<Message> result;
    for (const auto& arguments : m_shown) {
        // Each spy entry holds one emission's arguments: the kind at index 0 and the text at index
        // 1.
        result.append({arguments.at(0).value<Messenger::Kind>(), arguments.at(1).toString()});
    }
    return result;
}
