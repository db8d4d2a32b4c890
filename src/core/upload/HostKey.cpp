/*
 * Converts a host key to and from its one-line record and decides whether a recorded key accepts
 * an offered one.
 */
#include "HostKey.h"

QString HostKey::toRecord() const
{
    return type.isEmpty() ? fingerprint : type + QLatin1Char(' ') + fingerprint;
}

HostKey HostKey::fromRecord(const QString& record)
{
    // The split is at the first space only, so "ssh-ed25519 SHA256:x" gives a type and a
    // fingerprint. A record without a space is taken as a fingerprint with an empty type.
    const qsizetype space = record.indexOf(QLatin1Char(' '));
    if (space < 0) {
        return {QString(), record};
    }
    return {record.left(space), record.mid(space + 1)};
}

bool HostKey::matches(const HostKey& offered) const
{
    return fingerprint == offered.fingerprint && (type.isEmpty() || type == offered.type);
}
