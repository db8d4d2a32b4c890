#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The platform's protected credential store (Keychain, Credential Manager, Secret Service,
// Android Keystore). Secrets are never written anywhere else.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "credential_store";
    using QObject::QObject;

    // The stored secret, "" when none is stored, nullopt when the store could not be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // False when the store refused or is not available.
    virtual QCoro::Task<bool> write(QString key, QString secret) = 0;
    // True when nothing is stored under the key afterwards.
    virtual QCoro::Task<bool> remove(QString key) = 0;
};
