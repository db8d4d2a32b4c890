#pragma once

#include "upload/HostKey.h"

#include <QString>
#include <QStringList>

#include <optional>

class PreferencesStore;

// The SSH host keys met so far, one per host and port, kept in the preferences. The service's
// data points carry no host key, so a server is trusted on the first login that succeeds and
// its key recorded; a later connection that shows another key is refused until the user
// forgets the recorded one.
class HostKeyStore
{
public:
    explicit HostKeyStore(PreferencesStore& preferences);

    std::optional<HostKey> knownKey(const QString& endpoint) const;
    void remember(const QString& endpoint, const HostKey& key);
    void forget(const QString& endpoint);
    // The servers with a recorded key, in the order they were first recorded.
    QStringList endpoints() const;

    static QString preferenceKey(const QString& endpoint);

private:
    QStringList listedEndpoints() const;
    // Const: looking a key up may list its server (the preferences are not this object's state).
    void setEndpoints(const QStringList& endpoints) const;

    PreferencesStore& m_preferences;
};
