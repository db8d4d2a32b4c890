#pragma once

#include "store/StoreValue.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class ReadingWrites;
class ServiceLink;
class SessionClient;

// Sends the offline queue: newest first by save order, one write at a time, never over a newer
// value the service already took.
class QueueResubmission
{
public:
    QueueResubmission(ServiceLink& link, SessionClient& session, ReadingWrites& writes);

    // One pass; a pass started while another runs ends at once. The number of posts still
    // waiting when the pass went through to its end, nothing when it stopped early.
    QCoro::Task<std::optional<int>> checkForConnectionAndTrySubmit();

private:
    struct QueuedPost
    {
        qint64 id;
        qint64 sequence;
        StoreValue post;
    };
    enum class Resend { Accepted, Refused, Failed };

    QCoro::Task<Resend> httpSubmitSaved(QueuedPost queued, QString sessionId);

    ServiceLink& m_link;
    SessionClient& m_session;
    ReadingWrites& m_writes;
};
