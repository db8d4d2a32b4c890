#pragma once

#include "store/StoreValue.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ListBox;
class LocalStore;

// A queued post as the reader sees it: when it was pressed, whether a pass is sending it, why
// the last try did not arrive, or why the service refused it.
struct QueuedPostState
{
    enum class Kind { Waiting, Sending, Refused };

    Kind kind = Kind::Waiting;
    // Invalid when the press time is unknown (a post queued before it was kept).
    QDateTime pressedAt;
    // Waiting: the last delivery failure in plain words; empty when never tried.
    QString failure;
    QDateTime failureAt;
    // Refused: the service's reason.
    QString refusal;
    QDateTime refusedAt;
};

// A post the reader discarded instead of correcting, with the service's reason.
struct DiscardedPost
{
    StoreValue post;
    QString reason;
    QDateTime pressedAt;
    QDateTime discardedAt;
};

// What happened to each post of the offline queue ("savePosts"), kept for the whole run by the
// application. A post is named by its queue entry's id and save order: a new press replaces
// the order, and what was said of the old press no longer applies. Refusals and press times
// are kept in the store, so a refused post stays refused (and is not resent) after a restart;
// delivery failures and the post being sent are only of this run. Every change is one log
// line without secrets.
class QueueLedger : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* statesBoxName = "savePostStates";
    static constexpr const char* discardBoxName = "discardedPosts";

    explicit QueueLedger(LocalStore& store, QObject* parent = nullptr);

    QueuedPostState stateOf(qint64 id, qint64 sequence) const;
    bool isRefused(qint64 id, qint64 sequence) const;

    // Each takes the post for its log line.
    void queued(qint64 id, qint64 sequence, const StoreValue& post, const QDateTime& pressedAt);
    void sending(qint64 id, qint64 sequence, const StoreValue& post);
    void notDelivered(qint64 id, qint64 sequence, const StoreValue& post, const QString& reason);
    // A pass that could not reach the service at all: every waiting post of `loginname` in
    // `queue` learns why (another login's posts were not this pass's to send).
    void passNotDelivered(const ListBox& queue, QStringView loginname, const QString& reason);
    void refused(qint64 id, qint64 sequence, const StoreValue& post, const QString& reason);
    void accepted(qint64 id, qint64 sequence, const StoreValue& post);
    // "Erneut senden": the refusal is forgotten, the next pass sends the post again.
    void retry(qint64 id, qint64 sequence);
    // A new press replaced the refused post: it leaves the queue. False when the entry is gone
    // or was replaced meanwhile.
    bool corrected(qint64 id, qint64 sequence);
    // "Verwerfen": the post moves from the queue into the discard log with its reason. False
    // when the entry is gone or was replaced meanwhile.
    bool discard(qint64 id, qint64 sequence);
    std::vector<DiscardedPost> discarded() const;

signals:
    void changed();
    // A post entered the queue.
    void postQueued();

private:
    struct Failure
    {
        qint64 sequence;
        QString text;
        QDateTime at;
    };

    std::optional<StoreMap> storedState(qint64 id, qint64 sequence) const;
    void storeState(qint64 id, const StoreMap& state);
    void forget(qint64 id);
    // The queue entry's position when it still holds that press, else -1.
    int entryOf(qint64 id, qint64 sequence) const;
    // Takes the press out of the queue after `before` (which answers the reason to log) did
    // what must come first; false when the entry is gone or was replaced meanwhile.
    bool
    leaveQueue(qint64 id, qint64 sequence, const char* what,
               const std::function<QString(const StoreValue&, const QueuedPostState&)>& before);

    LocalStore& m_store;
    QHash<qint64, Failure> m_failures;
    qint64 m_sendingId = -1;
};
