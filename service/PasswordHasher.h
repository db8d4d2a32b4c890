#pragma once

#include <QString>

// Salted PBKDF2-SHA256. The stored form is "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>",
// so the cost can be raised later without breaking stored hashes.
class PasswordHasher
{
public:
    static QString hash(const QString& secret);
    static bool verify(const QString& secret, const QString& stored);

private:
    // Kept moderate: every login of every test pays it once.
    static constexpr int iterations = 20000;
};
