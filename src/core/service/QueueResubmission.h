#pragma once

#include "service/PassOutcome.h"
#include "store/StoreValue.h"

#include <QString>
#include <qcoro/qcorotask.h>

class ListBox;
class ReadingWrites;
class ServiceLink;
class SessionClient;

// Sends the logged-in reader's posts of the offline queue: newest first by save order, one write
// at a time, never over a newer value the service already took. Another login's posts wait for
// their author's session. A post the service refused stays for the reader to correct,
// discard or send again; it is not resent by every pass.
class QueueResubmission
{
public:
    QueueResubmission(ServiceLink& link, SessionClient& session, ReadingWrites& writes);

    // One pass; a pass started while another runs ends at once.
    QCoro::Task<PassOutcome> checkForConnectionAndTrySubmit(PassOrigin origin = PassOrigin::User);

private:
    struct QueuedPost
    {
        qint64 id;
        qint64 sequence;
        StoreValue post;
    };
    enum class Resend { Accepted, Refused, Skipped, Failed };

    QCoro::Task<PassOutcome> pass(PassOrigin origin);
    QCoro::Task<Resend> httpSubmitSaved(QueuedPost queued, QString sessionId);
    PassOutcome finish(PassOutcome outcome, const ListBox& queue, const QString& login) const;
    void tell(PassOrigin origin, const PassOutcome& outcome, int before,
              const QString& refusal) const;

    ServiceLink& m_link;
    SessionClient& m_session;
    ReadingWrites& m_writes;
    // Why the last post of this pass was not delivered, in plain words.
    QString m_failure;
    // The first refusal of this pass, for the reader.
    QString m_refusal;
};
