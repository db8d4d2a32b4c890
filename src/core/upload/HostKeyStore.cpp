#include "HostKeyStore.h"

#include "preferences/PreferencesStore.h"

#include <QDebug>

HostKeyStore::HostKeyStore(PreferencesStore& preferences) : m_preferences(preferences) {}

QString HostKeyStore::preferenceKey(const QString& endpoint)
{
    // Settings read "/" as a group separator; the endpoint stays one key.
    return QStringLiteral("sftpHostKey_") + endpoint;
}

std::optional<QString> HostKeyStore::knownKey(const QString& endpoint) const
{
    const auto key = m_preferences.string(preferenceKey(endpoint));
    if (!key || key->isEmpty()) {
        return std::nullopt;
    }
    return key;
}

void HostKeyStore::remember(const QString& endpoint, const QString& fingerprint)
{
    if (!m_preferences.setString(preferenceKey(endpoint), fingerprint)) {
        qWarning().noquote() << "SFTP host key of" << endpoint << "could not be stored";
        return;
    }
    qInfo().noquote() << "SFTP host key of" << endpoint << "recorded on first use:" << fingerprint;
}
