/*
 * Records each message the service would show as a kind and a text, appended in call order, so
 * tests can compare the whole sequence.
 */
#pragma once

#include "service/MessageSink.h"

#include <QList>
#include <QString>

// Keeps what the service client would have shown, in order.
class MessageRecorder : public MessageSink
{
public:
    enum class Kind { Error, OfflineTop, Success, Info, Attention };
    struct Message
    {
        Kind kind;
        QString text;
    };

    void showErrorToast(const QString& text) override { m_messages.append({Kind::Error, text}); }
    void showSuccessToast(const QString& text) override
    {
        m_messages.append({Kind::Success, text});
    }
    void showInfoToast(const QString& text) override { m_messages.append({Kind::Info, text}); }
    // The offline toast takes no text, so it is stored with the fixed text Offline.
    void showOfflineToast() override { m_messages.append({Kind::OfflineTop, "Offline"}); }
    void showAttention(const QString& text) override { m_messages.append({Kind::Attention, text}); }

    const QList<Message>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QList<Message> m_messages;
};
