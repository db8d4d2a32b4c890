/*
 * Reads users from the service database: the stored hashes a login must match, the account record
 * sent to the app, and two rights flags. credentialsFor and secretOf work as a pair: the first
 * picks the candidate hashes and the second the text to check against them.
 */
#include "UserDirectory.h"

#include "JsonFields.h"
#include "ServiceDatabase.h"

#include <QRegularExpression>

UserDirectory::UserDirectory(ServiceDatabase& db) : m_db(db) {}

bool UserDirectory::looksLikePin(const QString& login)
{
    // Exactly five ASCII letters or digits, anchored at both ends.
    static const QRegularExpression pin(QStringLiteral("^[A-Za-z0-9]{5}$"));
    return pin.match(login).hasMatch();
}

QList<StoredCredential> UserDirectory::credentialsFor(const QString& login,
                                                      const QString& password) const
{
    QList<StoredCredential> credentials;
    const bool pinLogin = password.isEmpty();
    // An empty password with a login that is not PIN-shaped yields no credentials, without
    // querying the database.
    if (pinLogin && !looksLikePin(login))
        return credentials;
    // A PIN names no user, so every user with a PIN hash is a candidate. A password login looks up
    // the lowercased, trimmed name and skips users who have a PIN.
    QSqlQuery query = pinLogin ? m_db.run(QStringLiteral("SELECT id, pin_hash FROM users"
                                                         " WHERE pin_hash IS NOT NULL ORDER BY id"))
                               : m_db.run(QStringLiteral("SELECT id, password_hash FROM users"
                                                         " WHERE login = ? AND pin_hash IS NULL"),
                                          {login.trimmed().toLower()});
    while (query.next())
        credentials.append({query.value(0).toLongLong(), query.value(1).toString()});
    return credentials;
}

QString UserDirectory::secretOf(const QString& password, const QString& login)
{
    // Upper-casing makes a PIN case-insensitive: "ab12c" and "AB12C" give the same secret.
    return password.isEmpty() ? login.trimmed().toUpper() : password;
}

nlohmann::ordered_json UserDirectory::account(qint64 userId) const
{
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT name, vorname, strasse, ort, plz, ist_mieter, ist_ableser,"
                                " kann_ablesen, anrede, email, telefon, fax, firma, ist_admin,"
                                " ist_verwalter, ist_firma_admin FROM users WHERE id = ?"),
                 {userId});
    // An unknown id gives JSON null for the Login object.
    if (!query.next())
        return nullptr;
    using JsonFields::textOrNull;
    // Flags are read with toBool, so an SQL NULL reads as false.
    auto flag = [&](int column) {
        return query.value(column).toBool();
    };
    return {
        {"Name", textOrNull(query.value(0))},
        {"Vorname", textOrNull(query.value(1))},
        {"Strasse", textOrNull(query.value(2))},
        {"Ort", textOrNull(query.value(3))},
        {"PLZ", textOrNull(query.value(4))},
        {"IstMieter", flag(5)},
        {"IstAbleser", flag(6)},
        {"KannAblesen", flag(7)},
        {"Anrede", textOrNull(query.value(8))},
        {"EMail", textOrNull(query.value(9))},
        {"Telefon", textOrNull(query.value(10))},
        {"Fax", textOrNull(query.value(11))},
        {"FirmaKuerzel", textOrNull(query.value(12))},
        {"IstAdmin", flag(13)},
        {"IstVerwalter", flag(14)},
        {"IstFirmaAdmin", flag(15)},
    };
}

UserRights UserDirectory::rights(qint64 userId) const
{
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT ist_mieter, kann_ablesen FROM users WHERE id = ?"), {userId});
    // An unknown user has neither right.
    if (!query.next())
        return {};
    return {query.value(0).toBool(), query.value(1).toBool()};
}
