#pragma once

#include "records/DatenpunktModel.h"
#include "service/ServiceHttp.h"
#include "upload/FileOpener.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class ServiceLink;
class SessionClient;

// A meter data file sent to its data point through the service, streamed from where it lies
// (a path or a document address, read through `open`), whatever its size.
class MeterFileUpload
{
public:
    using Progress = ServiceHttp::Progress;

    MeterFileUpload(ServiceLink& link, SessionClient& session,
                    FileOpener open = openWithQtFileAccess);

    // True when the service took the file, false when it refused; nothing when offline or when
    // the file could not be read or no answer came (an error toast says why). `progress`
    // hears of the bytes sent.
    QCoro::Task<std::optional<bool>> vBoxUpload(DatenpunktModel datenpunkt, QString dataFile,
                                                Progress progress = {});

private:
    ServiceLink& m_link;
    SessionClient& m_session;
    FileOpener m_open;
};
