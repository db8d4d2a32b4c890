#pragma once

#include "records/DatenpunktModel.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class ServiceLink;
class SessionClient;

// A meter data file sent to its data point through the service.
class MeterFileUpload
{
public:
    MeterFileUpload(ServiceLink& link, SessionClient& session);

    // True when the service took the file, false when it refused; nothing when offline or when
    // the file or the answer could not be read.
    QCoro::Task<std::optional<bool>> vBoxUpload(DatenpunktModel datenpunkt, QString dataFile);

private:
    ServiceLink& m_link;
    SessionClient& m_session;
};
