/*
 * Forwards the home screen's logout request to the AuthBloc it holds by reference.
 */
#include "MenuBloc.h"

#include "views/login/bloc/AuthBloc.h"

MenuBloc::MenuBloc(AuthBloc& authBloc, QObject* parent) : QObject(parent), m_authBloc(authBloc) {}

void MenuBloc::logoutUser()
{
    m_authBloc.closeSession();
}

#include "moc_MenuBloc.cpp"
