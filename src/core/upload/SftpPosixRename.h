#pragma once

#include <QByteArray>
#include <QString>

struct sftp_session_struct;

// OpenSSH's "posix-rename@openssh.com": rename(2) on the server, which replaces an existing
// target atomically. libssh 0.10 knows the extension only from the server's greeting and has
// no call for it, so the request is written and its status read here, on the SFTP channel,
// while no other request of the session is outstanding.
class SftpPosixRename
{
public:
    static bool supported(sftp_session_struct* sftp);
    // True once the server reported success; false with `error` set otherwise (a server may
    // refuse the extension it advertised).
    static bool rename(sftp_session_struct* sftp, const QByteArray& from, const QByteArray& to,
                       QString* error);
};
