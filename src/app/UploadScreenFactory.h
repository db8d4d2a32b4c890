#pragma once

#include "upload/HostKeyStore.h"
#include "views/upload/bloc/VBoxDetailedState.h"
#include "views/upload/bloc/VBoxLSState.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class ZelvoraApplication;

// The state of the two upload pages, wired to the application's chosen file, picker, messenger
// and host-key record; each page passes itself as parent.
class UploadScreenFactory : public QObject
{
    Q_OBJECT
public:
    explicit UploadScreenFactory(ZelvoraApplication& application, QObject* parent = nullptr);

    Q_INVOKABLE VBoxLSState* vBoxLSState(QObject* screen);
    // property: the number and address of the property (nr, strasse, plz, ort).
    Q_INVOKABLE VBoxDetailedState* vBoxDetailedState(QObject* screen, const QString& guid,
                                                     const QVariantMap& property);

private:
    ZelvoraApplication& m_application;
    HostKeyStore m_hostKeys;
};
