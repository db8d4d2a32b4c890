#pragma once

#include "records/ZaehlerWertModel.h"
#include "service/ReadingWrite.h"
#include "service/RepositoryFactory.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class MessageSink;

// A reading swiped away whose deletion is not sent yet: the reader has a few seconds to take
// it back. It is journalled while held, so a kill in those seconds loses nothing: the next
// start queues it like any other press.
class HeldDeletion : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds undoTime{5000};

    struct Entry
    {
        ReadingWrite write;
        // Where the row stood, to put it back there.
        int row = 0;
        ZaehlerWertModel reading;
    };
    using Send = std::function<void(Entry)>;

    // `send` starts the deletion of an entry whose hold ended: after undoTime, when another is
    // held, and when the application goes to the background.
    HeldDeletion(RepositoryFactory repositories, MessageSink& messages, Send send,
                 QObject* parent = nullptr);

    bool holding() const { return m_entry.has_value(); }
    // Sends the deletion held before, then holds this one for undoTime; one that cannot be
    // journalled is sent at once rather than left to a kill.
    void hold(Entry entry);
    // The held deletion goes now.
    void sendNow();
    // "Rückgängig": the entry, out of the journal; none when nothing was held or the journal
    // could not let it go (then it is sent, the next start would send it anyway).
    std::optional<Entry> undo();
    // Ends the hold without sending: the owner is going and sends it itself.
    std::optional<Entry> take();

signals:
    void holdingChanged();

private:
    RepositoryFactory m_repositories;
    MessageSink& m_messages;
    Send m_send;
    std::optional<Entry> m_entry;
    QTimer m_timer;
};
