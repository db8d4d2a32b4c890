#include "HostKeyStore.h"

#include "preferences/PreferencesStore.h"

#include <QDebug>

namespace {
// The preferences cannot list their keys, so the recorded servers are kept in one value too.
const QString endpointsKey = QStringLiteral("sftpHostKeyEndpoints");
} // namespace

HostKeyStore::HostKeyStore(PreferencesStore& preferences) : m_preferences(preferences) {}

QString HostKeyStore::preferenceKey(const QString& endpoint)
{
    // Settings read "/" as a group separator; the endpoint stays one key.
    return QStringLiteral("sftpHostKey_") + endpoint;
}

std::optional<HostKey> HostKeyStore::knownKey(const QString& endpoint) const
{
    const auto record = m_preferences.string(preferenceKey(endpoint));
    if (!record || record->isEmpty()) {
        return std::nullopt;
    }
    // Keys recorded before the list existed join it when they are next looked up, so that
    // the settings can offer to forget them.
    const QStringList listed = listedEndpoints();
    if (!listed.contains(endpoint)) {
        setEndpoints(QStringList(listed) << endpoint);
    }
    return HostKey::fromRecord(*record);
}

void HostKeyStore::remember(const QString& endpoint, const HostKey& key)
{
    if (!m_preferences.setString(preferenceKey(endpoint), key.toRecord())) {
        qWarning().noquote() << "SFTP host key of" << endpoint << "could not be stored";
        return;
    }
    const QStringList listed = listedEndpoints();
    if (!listed.contains(endpoint)) {
        setEndpoints(QStringList(listed) << endpoint);
    }
    qInfo().noquote() << "SFTP host key of" << endpoint << "recorded on first use:" << key.type
                      << key.fingerprint;
}

void HostKeyStore::forget(const QString& endpoint)
{
    m_preferences.remove(preferenceKey(endpoint));
    QStringList listed = listedEndpoints();
    listed.removeAll(endpoint);
    setEndpoints(listed);
    qInfo().noquote() << "SFTP host key of" << endpoint << "forgotten";
}

QStringList HostKeyStore::endpoints() const
{
    QStringList known;
    for (const QString& endpoint : listedEndpoints()) {
        if (m_preferences.string(preferenceKey(endpoint)).value_or(QString()).isEmpty()) {
            continue;
        }
        known.append(endpoint);
    }
    return known;
}

QStringList HostKeyStore::listedEndpoints() const
{
    return m_preferences.string(endpointsKey)
        .value_or(QString())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void HostKeyStore::setEndpoints(const QStringList& endpoints) const
{
    if (endpoints.isEmpty()) {
        m_preferences.remove(endpointsKey);
    } else {
        m_preferences.setString(endpointsKey, endpoints.join(QLatin1Char('\n')));
    }
}
