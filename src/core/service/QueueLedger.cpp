/*
 * Records what happened to each post of the offline queue, naming a post by its queue id and save
 * sequence. Press times and refusals are written to the statesBoxName keyed box as a map that
 * carries the sequence; a stored map with another sequence is ignored, so a new press on the same
 * id starts clean. Delivery failures (m_failures) and the post being sent (m_sendingId) live only
 * in memory. Each event method writes one log line and emits changed. corrected and discard take
 * the entry out of the saveBoxName queue through leaveQueue, and discard first copies it into the
 * discardBoxName log.
 */
#include "QueueLedger.h"

#include "service/PostAuthor.h"
#include "service/ReadingWrite.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"

#include <QDebug>

namespace {
const QString sequenceKey = QStringLiteral("sequence");
const QString pressedKey = QStringLiteral("pressedAt");
const QString refusalKey = QStringLiteral("refusal");
const QString refusedAtKey = QStringLiteral("refusedAt");

// The store key is the decimal id, so 42 becomes "42".
QString keyOf(qint64 id)
{
    return QString::number(id);
}

// Linear search that returns the first entry with the key, or nullptr when there is none.
const StoreValue* field(const StoreMap& map, const QString& key)
{
    for (const auto& entry : map) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}

// Replaces the first entry with the key, else appends one. A key therefore appears once as long as
// maps are changed only through here.
void setField(StoreMap& map, const QString& key, StoreValue value)
{
    for (auto& entry : map) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    map.push_back({key, std::move(value)});
}

// Times are stored as milliseconds since the epoch; a missing or non-integer value gives an
// invalid QDateTime.
QDateTime timeOf(const StoreValue* value)
{
    const qint64* ms = value ? value->as<qint64>() : nullptr;
    return ms ? QDateTime::fromMSecsSinceEpoch(*ms) : QDateTime();
}

QString textOf(const StoreValue* value)
{
    const QString* text = value ? value->as<QString>() : nullptr;
    return text ? *text : QString();
}

void logChange(const char* what, const StoreValue& post, const QString& reason = {})
{
    // The QDebug stream writes its single line when line goes out of scope at the end of the
    // function.
    auto line = qInfo().noquote();
    line << "Queued reading" << what << ":" << describeReading(post);
    if (!reason.isEmpty()) {
        line << "-" << reason;
    }
}
} // namespace

QueueLedger::QueueLedger(LocalStore& store, QObject* parent) : QObject(parent), m_store(store) {}

// Answers the map only when it is stored as a map and its sequence equals the one asked for. For
// example, id 7 stored with sequence 3 and asked with 4 gives none.
std::optional<StoreMap> QueueLedger::storedState(qint64 id, qint64 sequence) const
{
    const auto value = m_store.keyedBox(statesBoxName).get(keyOf(id));
    const StoreMap* map = value ? value->as<StoreMap>() : nullptr;
    if (!map) {
        return std::nullopt;
    }
    const StoreValue* stored = field(*map, sequenceKey);
    const qint64* storedSequence = stored ? stored->as<qint64>() : nullptr;
    if (!storedSequence || *storedSequence != sequence) {
        return std::nullopt;
    }
    return *map;
}

void QueueLedger::storeState(qint64 id, const StoreMap& state)
{
    m_store.keyedBox(statesBoxName).put(keyOf(id), state);
}

// Clears the in-memory failure and sending mark. The stored entry is overwritten with a default
// StoreValue, and only when one exists; store errors reach the caller.
void QueueLedger::forget(qint64 id)
{
    m_failures.remove(id);
    if (m_sendingId == id) {
        m_sendingId = -1;
    }
    auto& states = m_store.keyedBox(statesBoxName);
    if (states.get(keyOf(id))) {
        states.put(keyOf(id), StoreValue());
    }
}

// -1 when the id is no longer in the queue, or when its entry now holds a different press.
int QueueLedger::entryOf(qint64 id, qint64 sequence) const
{
    const auto& queue = m_store.listBox(BoxNames::saveBoxName);
    const int index = queue.indexOfId(id);
    return index >= 0 && queue.sequenceAt(index) == sequence ? index : -1;
}

// A refusal wins and returns before failure or sending are looked at. A failure counts only for
// the same sequence, while Sending is decided by id alone.
QueuedPostState QueueLedger::stateOf(qint64 id, qint64 sequence) const
{
    QueuedPostState state;
    if (const auto stored = storedState(id, sequence)) {
        state.pressedAt = timeOf(field(*stored, pressedKey));
        if (const StoreValue* refusal = field(*stored, refusalKey); refusal && !refusal->isNull()) {
            state.kind = QueuedPostState::Kind::Refused;
            state.refusal = textOf(refusal);
            state.refusedAt = timeOf(field(*stored, refusedAtKey));
            return state;
        }
    }
    if (const auto failure = m_failures.find(id);
        failure != m_failures.end() && failure->sequence == sequence) {
        state.failure = failure->text;
        state.failureAt = failure->at;
    }
    if (m_sendingId == id) {
        state.kind = QueuedPostState::Kind::Sending;
    }
    return state;
}

bool QueueLedger::isRefused(qint64 id, qint64 sequence) const
{
    return stateOf(id, sequence).kind == QueuedPostState::Kind::Refused;
}

void QueueLedger::queued(qint64 id, qint64 sequence, const StoreValue& post,
                         const QDateTime& pressedAt)
{
    // A new press drops any failure for this id. The stored map is replaced by a fresh one with
    // only sequence and press time, so an earlier refusal is gone.
    m_failures.remove(id);
    try {
        storeState(id,
                   StoreMap{{sequenceKey, sequence}, {pressedKey, pressedAt.toMSecsSinceEpoch()}});
    } catch (const std::exception& error) {
        // The post itself is queued; only its press time is not kept.
        qWarning().noquote() << "Press time of a queued reading not kept:" << error.what();
    }
    logChange("queued", post);
    emit changed();
    emit postQueued();
}

void QueueLedger::sending(qint64 id, qint64 sequence, const StoreValue& post)
{
    Q_UNUSED(sequence)
    m_sendingId = id;
    logChange("tried", post);
    emit changed();
}

void QueueLedger::notDelivered(qint64 id, qint64 sequence, const StoreValue& post,
                               const QString& reason)
{
    if (m_sendingId == id) {
        m_sendingId = -1;
    }
    // Replaces any earlier failure for this id, with the current time.
    m_failures.insert(id, {sequence, reason, QDateTime::currentDateTime()});
    logChange("not delivered", post, reason);
    emit changed();
}

void QueueLedger::passNotDelivered(const ListBox& queue, QStringView loginname,
                                   const QString& reason)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Every post of loginname that is not refused gets the same reason and timestamp; other
    // logins' posts are left as they are.
    for (int i = 0; i < queue.length(); ++i) {
        if (writtenBy(queue.getAt(i), loginname) &&
            !isRefused(queue.idAt(i), queue.sequenceAt(i))) {
            m_failures.insert(queue.idAt(i), {queue.sequenceAt(i), reason, now});
        }
    }
    // The sending mark is cleared whatever post held it. The log line counts the whole queue, all
    // logins included.
    m_sendingId = -1;
    qInfo().noquote() << "Queued readings not delivered:" << queue.length() << "wait -" << reason;
    emit changed();
}

void QueueLedger::refused(qint64 id, qint64 sequence, const StoreValue& post, const QString& reason)
{
    if (m_sendingId == id) {
        m_sendingId = -1;
    }
    m_failures.remove(id);
    // Builds on the stored state so the press time survives; with none stored for this sequence,
    // the map starts with only the sequence.
    StoreMap state = storedState(id, sequence).value_or(StoreMap{{sequenceKey, sequence}});
    setField(state, refusalKey, reason);
    setField(state, refusedAtKey, QDateTime::currentMSecsSinceEpoch());
    try {
        storeState(id, state);
    } catch (const std::exception& error) {
        // Not kept, the post is sent again by a later pass and refused again: nothing is lost.
        qWarning().noquote() << "Refusal of a queued reading not kept:" << error.what();
    }
    logChange("refused", post, reason);
    emit changed();
}

void QueueLedger::accepted(qint64 id, qint64 sequence, const StoreValue& post)
{
    Q_UNUSED(sequence)
    try {
        forget(id);
    } catch (const std::exception& error) {
        qWarning().noquote() << "State of an accepted reading not cleared:" << error.what();
    }
    logChange("accepted", post);
    emit changed();
}

void QueueLedger::retry(qint64 id, qint64 sequence)
{
    // Does nothing unless a state for this exact sequence is stored. The refusal becomes a null
    // value, which stateOf treats as not refused; store errors here reach the caller.
    auto state = storedState(id, sequence);
    if (!state) {
        return;
    }
    setField(*state, refusalKey, StoreValue());
    storeState(id, *state);
    if (const int index = entryOf(id, sequence); index >= 0) {
        logChange("sent again on request", m_store.listBox(BoxNames::saveBoxName).getAt(index));
    }
    emit changed();
}

bool QueueLedger::corrected(qint64 id, qint64 sequence)
{
    // Nothing runs before removal, and the log line carries no reason.
    return leaveQueue(id, sequence, "corrected",
                      [](const StoreValue&, const QueuedPostState&) { return QString(); });
}

bool QueueLedger::discard(qint64 id, qint64 sequence)
{
    return leaveQueue(
        id, sequence, "discarded", [this](const StoreValue& post, const QueuedPostState& state) {
            // A refusal takes precedence over the last delivery failure. An unknown press time is
            // logged as a null value.
            const QString reason = state.refusal.isEmpty() ? state.failure : state.refusal;
            m_store.listBox(discardBoxName)
                .add(StoreMap{{"post", post},
                              {"reason", reason},
                              {"pressedAt", state.pressedAt.isValid()
                                                ? StoreValue(state.pressedAt.toMSecsSinceEpoch())
                                                : StoreValue()},
                              {"discardedAt", QDateTime::currentMSecsSinceEpoch()}});
            return reason;
        });
}

bool QueueLedger::leaveQueue(
    qint64 id, qint64 sequence, const char* what,
    const std::function<QString(const StoreValue&, const QueuedPostState&)>& before)
{
    // Order: check the entry, run before, delete from the queue, forget the state. If before
    // throws, the post is neither deleted nor forgotten.
    const int index = entryOf(id, sequence);
    if (index < 0) {
        return false;
    }
    auto& queue = m_store.listBox(BoxNames::saveBoxName);
    const StoreValue post = queue.getAt(index);
    // Done before the post leaves the queue: a failure in between keeps it queued, never lost.
    const QString reason = before(post, stateOf(id, sequence));
    queue.deleteAt(index);
    forget(id);
    logChange(what, post, reason);
    emit changed();
    return true;
}

std::vector<DiscardedPost> QueueLedger::discarded() const
{
    std::vector<DiscardedPost> posts;
    const auto& log = m_store.listBox(discardBoxName);
    for (int i = 0; i < log.length(); ++i) {
        // Entries that are not maps are skipped; missing fields become an empty value, empty text
        // or an invalid time.
        const StoreMap* entry = log.getAt(i).as<StoreMap>();
        if (!entry) {
            continue;
        }
        const StoreValue* post = field(*entry, QStringLiteral("post"));
        posts.push_back({post ? *post : StoreValue(),
                         textOf(field(*entry, QStringLiteral("reason"))),
                         timeOf(field(*entry, QStringLiteral("pressedAt"))),
                         timeOf(field(*entry, QStringLiteral("discardedAt")))});
    }
    return posts;
}

#include "moc_QueueLedger.cpp"
