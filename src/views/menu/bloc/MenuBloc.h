#pragma once

#include <QObject>

class AuthBloc;

// The logout of the home screen.
class MenuBloc : public QObject
{
    Q_OBJECT
public:
    explicit MenuBloc(AuthBloc& authBloc, QObject* parent = nullptr);

    // Closes the session; the root then shows the login screen. Not awaited.
    Q_INVOKABLE void logoutUser();

private:
    AuthBloc& m_authBloc;
};
