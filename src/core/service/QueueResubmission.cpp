// The resubmission pass of the offline queue.
#include "QueueResubmission.h"

#include "completion/DetermineState.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/FailureLog.h"
#include "service/MessageSink.h"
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
#include <QSet>

#include <algorithm>

namespace {
void updateReadStates(LocalStore& store, PreferencesStore& preferences)
{
    try {
        DetermineState(store, SharedPref(preferences)).updateZaehlerBox(true);
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
    }
}

// A newer version of the same reading waits in the queue: this one need not be sent.
bool newerQueued(const ListBox& queue, const QString& key, qint64 sequence)
{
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

QCoro::Task<std::optional<int>> QueueResubmission::checkForConnectionAndTrySubmit()
{
    ResubmissionGate::Pass pass(*m_link.context().resubmission);
    if (!pass.admitted()) {
        co_return std::nullopt;
    }
    try {
        auto& queue = m_link.context().store->listBox(BoxNames::saveBoxName);
        const int before = queue.length();
        m_session.forgetSessionCheck();
        if (before == 0) {
            co_return std::nullopt;
        }
        const QString sessionId = m_link.currentSessionId();
        if (!m_link.context().connectivity->isConnected()) {
            m_link.context().messages->showOfflineToast();
            co_return std::nullopt;
        }
        co_await m_session.checkSession();
        int accepted = 0;
        if (m_session.lastSessionCheck() == true) {
            std::vector<QueuedPost> snapshot;
            for (int i = 0; i < before; ++i) {
                snapshot.push_back({queue.idAt(i), queue.sequenceAt(i), queue.getAt(i)});
            }
            // Newest first by save order, whatever position a post holds. An older post for a
            // reading whose newer version the service took is not sent: it would overwrite it.
            std::sort(
                snapshot.begin(), snapshot.end(),
                [](const QueuedPost& a, const QueuedPost& b) { return a.sequence > b.sequence; });
            QSet<QString> acceptedReadings;
            for (const QueuedPost& queued : snapshot) {
                const QString key = readingKey(queued.post);
                if (acceptedReadings.contains(key) ||
                    m_link.context().writeLane->superseded(key, queued.sequence)) {
                    const int index = queue.indexOfId(queued.id);
                    if (index >= 0 && queue.sequenceAt(index) == queued.sequence) {
                        queue.deleteAt(index);
                    }
                    ++accepted;
                    continue;
                }
                const Resend result = co_await httpSubmitSaved(queued, sessionId);
                if (result == Resend::Failed) {
                    co_return std::nullopt;
                }
                if (result == Resend::Accepted) {
                    acceptedReadings.insert(key);
                    ++accepted;
                }
            }
        }
        const int after = queue.length();
        if (accepted == before) {
            m_link.context().messages->showSuccessToast(
                QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!"));
        } else {
            m_link.context().messages->showInfoToast(
                QString::number(accepted) + QStringLiteral(" Werte erfolgreich übertragen!"));
        }
        updateReadStates(*m_link.context().store, *m_link.context().preferences);
        co_return after;
    } catch (const std::exception& error) {
        logOffline(QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<QueueResubmission::Resend> QueueResubmission::httpSubmitSaved(QueuedPost queued,
                                                                          QString sessionId)
{
    if (!m_link.context().connectivity->isConnected()) {
        co_return Resend::Refused;
    }
    const auto turn = co_await m_link.context().writeLane->acquire();
    auto& queue = m_link.context().store->listBox(BoxNames::saveBoxName);
    const QString key = readingKey(queued.post);
    // Replaced by a newer save since the pass began, or a newer version waits: not this
    // pass's to send.
    if (const int index = queue.indexOfId(queued.id); index < 0 ||
                                                      queue.sequenceAt(index) != queued.sequence ||
                                                      newerQueued(queue, key, queued.sequence)) {
        co_return Resend::Refused;
    }
    nlohmann::ordered_json body = storeValueToJson(queued.post);
    body["SessionId"] = sessionId.toStdString();
    const HttpResponse response =
        co_await m_link.http().postJson(m_link.saveEndpoint(body.value("IsZaehler", false)), body);
    const WriteVerdict verdict = WriteVerdict::of(response, false);
    if (verdict.kind == WriteVerdict::Kind::NotDelivered) {
        logOffline(verdict.text);
        co_return Resend::Failed;
    }
    if (verdict.kind == WriteVerdict::Kind::Refused) {
        co_return Resend::Refused;
    }
    m_link.context().writeLane->recordAccepted(key, queued.sequence);
    // Older versions of this reading go before this entry does: killed in between, this one is
    // resent, never an older value over it.
    m_writes.dropSupersededPosts(key, queued.sequence);
    const int index = queue.indexOfId(queued.id);
    // A save meanwhile may have replaced this entry with a newer reading; that one stays.
    if (index >= 0 && queue.sequenceAt(index) == queued.sequence) {
        queue.deleteAt(index);
        qInfo().noquote() << "Übertragen" << index;
    }
    co_return Resend::Accepted;
}
