#include "UserDirectory.h"

#include "JsonFields.h"
#include "PasswordHasher.h"
#include "ServiceDatabase.h"

#include <QRegularExpression>

UserDirectory::UserDirectory(ServiceDatabase& db) : m_db(db) {}

bool UserDirectory::looksLikePin(const QString& login)
{
    static const QRegularExpression pin(QStringLiteral("^[A-Za-z0-9]{5}$"));
    return pin.match(login).hasMatch();
}

std::optional<qint64> UserDirectory::authenticate(const QString& login,
                                                  const QString& password) const
{
    if (password.isEmpty())
        return looksLikePin(login) ? authenticatePin(login.toUpper()) : std::nullopt;

    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT id, password_hash FROM users WHERE login = ? AND pin_hash IS NULL"),
        {login.trimmed().toLower()});
    if (!query.next()) {
        // Spend the same work as for a known login, so timing does not reveal logins.
        static const QString unknown = PasswordHasher::hash(QStringLiteral("unknown"));
        PasswordHasher::verify(password, unknown);
        return std::nullopt;
    }
    if (!PasswordHasher::verify(password, query.value(1).toString()))
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::optional<qint64> UserDirectory::authenticatePin(const QString& pin) const
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT id, pin_hash FROM users"
                                              " WHERE pin_hash IS NOT NULL ORDER BY id"));
    while (query.next()) {
        if (PasswordHasher::verify(pin, query.value(1).toString()))
            return query.value(0).toLongLong();
    }
    return std::nullopt;
}

nlohmann::ordered_json UserDirectory::account(qint64 userId) const
{
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT name, vorname, strasse, ort, plz, ist_mieter, ist_ableser,"
                                " kann_ablesen, anrede, email, telefon, fax, firma, ist_admin,"
                                " ist_verwalter, ist_firma_admin FROM users WHERE id = ?"),
                 {userId});
    if (!query.next())
        return nullptr;
    using JsonFields::textOrNull;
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
    if (!query.next())
        return {};
    return {query.value(0).toBool(), query.value(1).toBool()};
}
