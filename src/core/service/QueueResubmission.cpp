// The resubmission pass of the offline queue.
#include "QueueResubmission.h"

#include "completion/DetermineState.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/FailureLog.h"
#include "service/MessageSink.h"
#include "service/MeterDirectory.h"
#include "service/PostAuthor.h"
#include "service/QueueLedger.h"
#include "service/ReadingWrites.h"
#include "service/ResubmissionGate.h"
#include "service/ServiceLink.h"
#include "service/SessionClient.h"
#include "service/WriteLane.h"
#include "service/WriteVerdict.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "store/StoreJson.h"
#include "system/Connectivity.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {
void updateReadStates(LocalStore& store, PreferencesStore& preferences)
{
    // The meter box's read marks are recomputed after accepted posts. An error goes to logOffline
    // and does not end the pass.
    try {
        DetermineState(store, SharedPref(preferences)).updateZaehlerBox(true);
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
    }
}

// A newer version of the same reading waits in the queue: this one need not be sent.
bool newerQueued(const ListBox& queue, const QString& key, qint64 sequence)
{
    // True when any entry with a higher save sequence carries the same reading key. With sequences
    // 5 and 9 for one key, 5 is passed over while 9 waits.
    for (int i = 0; i < queue.length(); ++i) {
        if (queue.sequenceAt(i) > sequence && hasReadingKey(queue.getAt(i), key)) {
            return true;
        }
    }
    return false;
}
} // namespace

QueueResubmission::QueueResubmission(ServiceLink& link, SessionClient& session,
                                     ReadingWrites& writes)
    : m_link(link), m_session(session), m_writes(writes)
{}

QCoro::Task<PassOutcome> QueueResubmission::checkForConnectionAndTrySubmit(PassOrigin origin)
{
    // While the gate is not admitted, a default-constructed outcome is answered at once. An
    // exception from the pass is logged and reported as NotDelivered.
    ResubmissionGate::Pass gate(*m_link.context().resubmission);
    if (!gate.admitted()) {
        co_return PassOutcome{};
    }
    try {
        co_return co_await pass(origin);
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
    }
    co_return PassOutcome{PassOutcome::Kind::NotDelivered};
}

QCoro::Task<PassOutcome> QueueResubmission::pass(PassOrigin origin)
{
    const RepositoryContext& context = m_link.context();
    auto& queue = context.store->listBox(BoxNames::saveBoxName);
    QueueLedger& ledger = *context.queueLedger;
    // A post goes only with its author's session: another login's posts are left as they are
    // (the service would refuse them for this session) and wait for their author.
    const QString login = m_link.credentials().loginname.value_or(QString());
    // Counts only this login's posts; tell compares this count with the accepted count.
    const int before = postsWrittenBy(queue, login);
    m_session.forgetSessionCheck();
    // Nothing of this login waits: the outcome is Empty, and an asking reader may hear how many
    // posts other logins hold.
    if (before == 0) {
        const PassOutcome outcome = finish({PassOutcome::Kind::Empty}, queue, login);
        tell(origin, outcome, before, {});
        co_return outcome;
    }
    const QString sessionId = m_link.currentSessionId();
    if (!context.connectivity->isConnected()) {
        // Without a connection, every unrefused post of this login gets the noConnection reason,
        // and nothing is sent.
        ledger.passNotDelivered(queue, login, DeliveryFailure::noConnection);
        m_failure = DeliveryFailure::noConnection;
        const PassOutcome outcome = finish({PassOutcome::Kind::Offline}, queue, login);
        tell(origin, outcome, before, {});
        co_return outcome;
    }
    co_await m_session.checkSession();
    // Comparing with true fails both on false and on no result. When the session gives no failure
    // text, noConnection is used instead.
    if (m_session.lastSessionCheck() != true) {
        m_failure = m_session.lastSessionFailure().isEmpty() ? DeliveryFailure::noConnection
                                                             : m_session.lastSessionFailure();
        ledger.passNotDelivered(queue, login, m_failure);
        const PassOutcome outcome = finish({PassOutcome::Kind::NotDelivered}, queue, login);
        tell(origin, outcome, before, {});
        co_return outcome;
    }
    // The snapshot is taken once. Because the queue can change during awaits, every deletion below
    // checks id and sequence again.
    std::vector<QueuedPost> snapshot;
    for (int i = 0; i < queue.length(); ++i) {
        if (writtenBy(queue.getAt(i), login)) {
            snapshot.push_back({queue.idAt(i), queue.sequenceAt(i), queue.getAt(i)});
        }
    }
    // Newest first by save order, whatever position a post holds. An older post for a reading
    // whose newer version the service took is not sent: it would overwrite it.
    std::sort(snapshot.begin(), snapshot.end(),
              [](const QueuedPost& a, const QueuedPost& b) { return a.sequence > b.sequence; });
    PassOutcome outcome{PassOutcome::Kind::Completed};
    QSet<QString> acceptedReadings;
    m_refusal.clear();
    // With sequences 9 and 5 for one key, 9 is sent first. Once it is accepted its key is in
    // acceptedReadings, so 5 is deleted without sending and still counted as accepted.
    for (const QueuedPost& queued : snapshot) {
        const QString key = readingKey(queued.post);
        if (acceptedReadings.contains(key) || context.writeLane->superseded(key, queued.sequence)) {
            const int index = queue.indexOfId(queued.id);
            // Deleted only if the entry still holds this press, but the post is counted as
            // accepted either way.
            if (index >= 0 && queue.sequenceAt(index) == queued.sequence) {
                queue.deleteAt(index);
                ledger.accepted(queued.id, queued.sequence, queued.post);
            }
            ++outcome.accepted;
            continue;
        }
        if (ledger.isRefused(queued.id, queued.sequence)) {
            continue; // the reader's to correct, discard or send again
        }
        const Resend result = co_await httpSubmitSaved(queued, sessionId);
        // The first delivery failure ends the loop. All of this login's unrefused posts get that
        // failure, and the rest are not tried.
        if (result == Resend::Failed) {
            ledger.passNotDelivered(queue, login, m_failure);
            outcome.kind = PassOutcome::Kind::NotDelivered;
            break;
        }
        // Skipped adds to neither count.
        if (result == Resend::Accepted) {
            acceptedReadings.insert(key);
            ++outcome.accepted;
        } else if (result == Resend::Refused) {
            ++outcome.refused;
        }
    }
    outcome = finish(outcome, queue, login);
    tell(origin, outcome, before, m_refusal);
    // Read states are recomputed only when at least one post was accepted or dropped as
    // superseded.
    if (outcome.accepted > 0) {
        updateReadStates(*context.store, *context.preferences);
    }
    co_return outcome;
}

PassOutcome QueueResubmission::finish(PassOutcome outcome, const ListBox& queue,
                                      const QString& login) const
{
    // waiting covers the whole queue; otherLogins is the part not written by this login.
    outcome.waiting = queue.length();
    outcome.otherLogins = outcome.waiting - postsWrittenBy(queue, login);
    // Only the newest version of a reading is ever sent: an older one waits behind it (and
    // behind its refusal) without a pass to schedule for it.
    QHash<QString, qint64> newest;
    // Finds the highest sequence for each reading key.
    for (int i = 0; i < queue.length(); ++i) {
        const QString key = readingKey(queue.getAt(i));
        if (!newest.contains(key) || newest.value(key) < queue.sequenceAt(i)) {
            newest.insert(key, queue.sequenceAt(i));
        }
    }
    // A post is sendable only if it is the newest for its key, belongs to this login and is not
    // refused. For key A with sequences 3 and 7, where 7 is refused, neither is sendable.
    for (int i = 0; i < queue.length(); ++i) {
        if (queue.sequenceAt(i) == newest.value(readingKey(queue.getAt(i))) &&
            writtenBy(queue.getAt(i), login) &&
            !m_link.context().queueLedger->isRefused(queue.idAt(i), queue.sequenceAt(i))) {
            ++outcome.sendable;
        }
    }
    return outcome;
}

void QueueResubmission::tell(PassOrigin origin, const PassOutcome& outcome, int before,
                             const QString& refusal) const
{
    MessageSink& messages = *m_link.context().messages;
    const bool asked = origin == PassOrigin::User;
    // Refusals are told first: one refusal with its detailed text from the pass, several as a
    // count.
    if (outcome.refused == 1) {
        messages.showErrorToast(refusal);
    } else if (outcome.refused > 1) {
        messages.showErrorToast(QStringLiteral("%1 Werte wurden vom Dienst abgelehnt – siehe "
                                               "„Ausstehende Werte“.")
                                    .arg(outcome.refused));
    }
    switch (outcome.kind) {
    case PassOutcome::Kind::Offline:
        // The offline notice is shown only when the reader asked for the pass.
        if (asked) {
            messages.showOfflineToast();
        }
        return;
    case PassOutcome::Kind::NotDelivered:
        if (outcome.accepted > 0) {
            messages.showInfoToast(QString::number(outcome.accepted) +
                                   QStringLiteral(" Werte erfolgreich übertragen!"));
        }
        // An ended session has said so itself (and logged the reader out).
        if (asked && m_failure != DeliveryFailure::sessionExpired) {
            messages.showErrorToast(
                QStringLiteral("Dienst nicht erreichbar – %1 Werte warten").arg(outcome.waiting));
        }
        return;
    case PassOutcome::Kind::Completed:
        // All posts counted at the start were accepted, for example before 4 and accepted 4. The
        // accepted count includes older versions dropped without sending.
        if (outcome.accepted == before) {
            messages.showSuccessToast(
                QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!"));
        } else if (outcome.accepted > 0) {
            messages.showInfoToast(QString::number(outcome.accepted) +
                                   QStringLiteral(" Werte erfolgreich übertragen!"));
        } else if (asked && outcome.refused == 0) {
            // Only readings refused earlier wait: sending them again would change nothing.
            messages.showInfoToast(
                QStringLiteral("Nichts gesendet: %1 abgelehnte Werte warten auf Ihre "
                               "Entscheidung unter „Ausstehende Werte“.")
                    .arg(outcome.waiting - outcome.otherLogins - outcome.sendable));
        }
        return;
    case PassOutcome::Kind::Empty:
        if (asked && outcome.otherLogins > 0) {
            messages.showInfoToast(otherLoginsWaitingText(outcome.otherLogins));
        }
        return;
    case PassOutcome::Kind::Busy:
        // A Busy outcome shows nothing.
        return;
    }
}

QCoro::Task<QueueResubmission::Resend> QueueResubmission::httpSubmitSaved(QueuedPost queued,
                                                                          QString sessionId)
{
    const RepositoryContext& context = m_link.context();
    // Connectivity is checked again before each post, and a failure ends the pass through Failed.
    if (!context.connectivity->isConnected()) {
        m_failure = DeliveryFailure::noConnection;
        co_return Resend::Failed;
    }
    // The queue is examined only after the write lane grants a turn, so changes made while waiting
    // are seen.
    const auto turn = co_await context.writeLane->acquire();
    auto& queue = context.store->listBox(BoxNames::saveBoxName);
    const QString key = readingKey(queued.post);
    // Replaced by a newer save since the pass began, or a newer version waits: not this
    // pass's to send.
    if (const int index = queue.indexOfId(queued.id); index < 0 ||
                                                      queue.sequenceAt(index) != queued.sequence ||
                                                      newerQueued(queue, key, queued.sequence)) {
        co_return Resend::Skipped;
    }
    QueueLedger& ledger = *context.queueLedger;
    // The post is marked as sending only after it passed the checks above.
    ledger.sending(queued.id, queued.sequence, queued.post);
    // The body is the stored post as JSON plus the current session id. Its IsZaehler field chooses
    // the endpoint and defaults to false.
    nlohmann::ordered_json body = storeValueToJson(queued.post);
    body["SessionId"] = sessionId.toStdString();
    const HttpResponse response =
        co_await m_link.http().postJson(m_link.saveEndpoint(body.value("IsZaehler", false)), body);
    const WriteVerdict verdict = WriteVerdict::of(response, false);
    if (verdict.kind == WriteVerdict::Kind::NotDelivered) {
        logOffline(verdict.text);
        // pass hands m_failure to passNotDelivered for all of this login's unrefused posts.
        m_failure = verdict.reason;
        ledger.notDelivered(queued.id, queued.sequence, queued.post, verdict.reason);
        co_return Resend::Failed;
    }
    if (verdict.kind == WriteVerdict::Kind::Refused) {
        const QString reason = verdict.refusalText();
        ledger.refused(queued.id, queued.sequence, queued.post, reason);
        // Only the first refusal of a pass gets the detailed text, and tell shows it only when
        // exactly one post was refused.
        if (m_refusal.isEmpty()) {
            const ReadingWrite write = ReadingWrite::fromPost(queued.post);
            const MeterPlace place =
                MeterDirectory(*context.store)
                    .find(write.identZaehler, write.isZaehler, write.lsNr, write.loginname);
            m_refusal = QStringLiteral("Wert für Zähler %1 vom %2 abgelehnt: %3")
                            .arg(place.meterLabel(write.identZaehler), write.datum, reason);
        }
        co_return Resend::Refused;
    }
    // The write lane is told this key and sequence were accepted before any queue entry is
    // removed.
    context.writeLane->recordAccepted(key, queued.sequence);
    // Older versions of this reading go before this entry does: killed in between, this one is
    // resent, never an older value over it.
    m_writes.dropSupersededPosts(key, queued.sequence);
    const int index = queue.indexOfId(queued.id);
    // A save meanwhile may have replaced this entry with a newer reading; that one stays.
    if (index >= 0 && queue.sequenceAt(index) == queued.sequence) {
        queue.deleteAt(index);
        qInfo().noquote() << "Übertragen" << index;
    }
    // The ledger's state for this id is cleared even when the queue entry was already replaced or
    // gone.
    ledger.accepted(queued.id, queued.sequence, queued.post);
    co_return Resend::Accepted;
}
