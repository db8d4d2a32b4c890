/*
 * Turns a data point's optional SFTP fields into an upload destination, refusing one without a
 * host or with an unusable port, and names the server as "host:port".
 */
#include "SftpAccess.h"

std::optional<SftpAccess> SftpAccess::fromDatenpunkt(const DatenpunktModel& datenpunkt)
{
    SftpAccess access;
    access.host = datenpunkt.host.value_or(QString()).trimmed();
    bool isNumber = false;
    // Base 10 with an ok-flag refuses an empty or non-decimal port instead of falling back to 22;
    // e.g. "2222" passes, while "0" and "70000" fail the range check.
    const uint port = datenpunkt.port.value_or(QString()).trimmed().toUInt(&isNumber, 10);
    if (access.host.isEmpty() || !isNumber || port == 0 || port > 65535) {
        return std::nullopt;
    }
    access.port = quint16(port);
    access.user = datenpunkt.ftpUser.value_or(QString());
    access.password = datenpunkt.ftpPass.value_or(QString());
    access.targetDirectory = datenpunkt.ftpPfad.value_or(QString());
    return access;
}

QString SftpAccess::endpoint() const
{
    return host + QLatin1Char(':') + QString::number(port);
}
