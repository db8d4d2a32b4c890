#pragma once

#include "records/DatenpunktModel.h"

#include <QString>

#include <optional>

// Where and as whom a meter data file goes by SFTP, as a data point describes it. The data
// point's path is the remote folder; the file keeps its own name there.
struct SftpAccess
{
    QString host;
    quint16 port = 22;
    QString user;
    QString password;
    QString targetDirectory;

    // Nothing when the data point lacks a host or its port is not a decimal port number.
    static std::optional<SftpAccess> fromDatenpunkt(const DatenpunktModel& datenpunkt);
    // "host:port", the name of the server in host-key records and log lines.
    QString endpoint() const;
};
