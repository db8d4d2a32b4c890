#pragma once

#include "PasswordCheck.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

class ServiceDatabase;

struct UserRights
{
    bool istMieter = false;
    bool kannAblesen = false;
};

// Users, their credentials (salted hashes only) and their account record.
class UserDirectory
{
public:
    explicit UserDirectory(ServiceDatabase& db);

    // What a login must match, for PasswordCheck: a login with an empty password is taken as a
    // 5-character PIN (any PIN user's), else the login's password; none for an unknown login.
    QList<StoredCredential> credentialsFor(const QString& login, const QString& password) const;
    // The secret to check: a PIN in upper case, a password as given.
    static QString secretOf(const QString& password, const QString& login);
    // The "Login" object of /Login/Objekt.
    nlohmann::ordered_json account(qint64 userId) const;
    UserRights rights(qint64 userId) const;

    static bool looksLikePin(const QString& login);

private:
    ServiceDatabase& m_db;
};
