#pragma once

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

    // A login with an empty password is taken as a 5-character PIN.
    std::optional<qint64> authenticate(const QString& login, const QString& password) const;
    // The "Login" object of /Login/Objekt.
    nlohmann::ordered_json account(qint64 userId) const;
    UserRights rights(qint64 userId) const;

    static bool looksLikePin(const QString& login);

private:
    std::optional<qint64> authenticatePin(const QString& pin) const;

    ServiceDatabase& m_db;
};
