#pragma once

#include "upload/HostKey.h"

#include <QByteArray>

#include <optional>

struct ssh_session_struct;

// The libssh side of host keys: which key a connected server showed, and which key type a
// session asks for first.
class SshHostKeys
{
public:
    // The server's key of a connected session; nothing when libssh has none.
    static std::optional<HostKey> offered(ssh_session_struct* session);
    // The host-key algorithms a session offers, the recorded key's type first (as OpenSSH's
    // client does for hosts it knows), so that a server that has added a key of another type
    // still shows the recorded one. Empty for an unknown type: libssh's own order then.
    static QByteArray algorithmsPreferring(const QString& keyType);
};
