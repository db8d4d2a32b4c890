/*
 * Sends the posix-rename extension request by hand on the session's SFTP channel and reads back
 * its one status reply. The request is framed as an SFTP packet: a big-endian length, then the
 * extended-request type, an id taken from the session's own counter, the extension name and both
 * paths as length-prefixed strings. The reply has to be a status packet with that same id, and its
 * status code decides the result.
 */
#include "SftpPosixRename.h"

#include <QtEndian>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace {
const QByteArray extension = QByteArrayLiteral("posix-rename@openssh.com");
constexpr quint8 fxpExtended = 200;
constexpr quint8 fxpStatus = 101;
// No status packet of a sane server comes near this; more is a broken stream.
constexpr quint32 longestReply = 64 * 1024;

void appendUint32(QByteArray& packet, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    packet.append(bytes, 4);
}

void appendString(QByteArray& packet, const QByteArray& text)
{
    appendUint32(packet, quint32(text.size()));
    packet.append(text);
}

quint32 uint32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

// ssh_channel_read may return fewer bytes than asked, so it loops until count is reached. Zero or
// a negative value, meaning end of channel or an error, gives false.
bool readExactly(ssh_channel channel, char* into, quint32 count)
{
    for (quint32 done = 0; done < count;) {
        const int read = ssh_channel_read(channel, into + done, count - done, 0);
        if (read <= 0) {
            return false;
        }
        done += quint32(read);
    }
    return true;
}
} // namespace

bool SftpPosixRename::supported(sftp_session_struct* sftp)
{
    return sftp_extension_supported(sftp, extension.constData(), "1") == 1;
}

bool SftpPosixRename::rename(sftp_session_struct* sftp, const QByteArray& from,
                             const QByteArray& to, QString* error)
{
    // The session's own counter, so that libssh never sends another request with this id.
    const quint32 id = ++sftp->id_counter;
    QByteArray body;
    body.append(char(fxpExtended));
    appendUint32(body, id);
    appendString(body, extension);
    appendString(body, from);
    appendString(body, to);
    QByteArray packet;
    // The length counts the body only, not its own four bytes. E.g. renaming "a" to "b" gives 1 +
    // 4 + (4+24) + (4+1) + (4+1) = 43.
    appendUint32(packet, quint32(body.size()));
    packet.append(body);
    if (ssh_channel_write(sftp->channel, packet.constData(), uint32_t(packet.size())) !=
        int(packet.size())) {
        *error = QString::fromUtf8(ssh_get_error(sftp->session));
        return false;
    }
    char lengthBytes[4];
    if (!readExactly(sftp->channel, lengthBytes, 4)) {
        *error = QString::fromUtf8(ssh_get_error(sftp->session));
        return false;
    }
    const quint32 length = qFromBigEndian<quint32>(lengthBytes);
    // Type, id and status code at least.
    if (length < 9 || length > longestReply) {
        *error = QStringLiteral("malformed answer of %1 bytes").arg(length);
        return false;
    }
    QByteArray reply(length, Qt::Uninitialized);
    if (!readExactly(sftp->channel, reply.data(), length)) {
        *error = QString::fromUtf8(ssh_get_error(sftp->session));
        return false;
    }
    // A status packet holds the type at offset 0, the id at 1 and the status code at 5, which is
    // why length must be at least 9. A reply carrying another id is not the answer to this
    // request.
    if (quint8(reply.at(0)) != fxpStatus || uint32At(reply, 1) != id) {
        *error = QStringLiteral("unexpected answer");
        return false;
    }
    const quint32 status = uint32At(reply, 5);
    if (status != SSH_FX_OK) {
        *error = QStringLiteral("refused with status %1").arg(status);
        return false;
    }
    return true;
}
