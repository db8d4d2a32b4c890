/*
 * Hashes secrets with salted PBKDF2-SHA256 into a self-describing text and checks a secret against
 * such a text. `hash` draws a fresh salt and uses the class's current iteration count. `verify`
 * takes the iteration count and salt from the stored text itself, so hashes made with another cost
 * still verify.
 */
#include "PasswordHasher.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr int keyLength = 32;

QByteArray derive(const QString& secret, const QByteArray& salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt,
                                              rounds, keyLength);
}

// Compares without an early exit so the time taken does not tell how much matched.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString PasswordHasher::hash(const QString& secret)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Fills the 16-byte salt as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / int(sizeof(quint32)));
    // Hex doubles each length, so the salt field has 32 characters and the key field 64.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(derive(secret, salt, iterations).toHex()));
}

bool PasswordHasher::verify(const QString& secret, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    // Rejects a non-numeric or non-positive round count before any derivation is spent on it.
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // The derived key is always 32 bytes, so a stored key of another length fails the size test in
    // sameBytes.
    return sameBytes(derive(secret, salt, rounds), expected);
}
