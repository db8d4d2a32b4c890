#pragma once

#include <QString>

// An SSH server's host key as we record it: its type as the SSH protocol names it
// ("ssh-ed25519", "ssh-rsa", ...) and its SHA-256 fingerprint as `ssh-keygen -l` prints it
// ("SHA256:" and unpadded base64).
struct HostKey
{
    QString type;
    QString fingerprint;

    // "<type> <fingerprint>". Records made before the type was kept hold the fingerprint only.
    QString toRecord() const;
    static HostKey fromRecord(const QString& record);
    // The same key; a record without a type compares by fingerprint alone.
    bool matches(const HostKey& offered) const;

    bool operator==(const HostKey&) const = default;
};
