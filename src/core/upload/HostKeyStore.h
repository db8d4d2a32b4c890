#pragma once

#include <QString>

#include <optional>

class PreferencesStore;

// The SSH host keys met so far, one per host and port, kept in the preferences. The service's
// data points carry no host key, so the first connection to a server is trusted and its key
// recorded; a later connection that shows another key is refused.
class HostKeyStore
{
public:
    explicit HostKeyStore(PreferencesStore& preferences);

    std::optional<QString> knownKey(const QString& endpoint) const;
    void remember(const QString& endpoint, const QString& fingerprint);

    static QString preferenceKey(const QString& endpoint);

private:
    PreferencesStore& m_preferences;
};
