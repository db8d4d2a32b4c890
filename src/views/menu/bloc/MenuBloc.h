#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AuthBloc;

// The logout of the home screen.
class MenuBloc : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens")
public:
    explicit MenuBloc(AuthBloc& authBloc, QObject* parent = nullptr);

    // Closes the session; the root then shows the login screen. Not awaited.
    Q_INVOKABLE void logoutUser();

private:
    AuthBloc& m_authBloc;
};
