#pragma once

#include "BoxFault.h"
#include "SimulatedBox.h"

#include <QByteArray>
#include <QList>

#include <deque>

// The box's side of its command characteristic: collects written chunks until the end mark,
// decodes the command, and lines up the values that the following reads return.
class SimulatedBoxLink
{
public:
    explicit SimulatedBoxLink(SimulatedBox& box) : m_box(box) {}

    void setFault(BoxFault fault) { m_fault = fault; }
    BoxFault fault() const { return m_fault; }
    // Reads that still show "#" after the end mark, as a box that is busy answering.
    void setBusyReads(int reads) { m_busyReads = reads; }
    // Bytes of answer text per chunk; each chunk is Base64 of whole UTF-8 characters.
    void setChunkBytes(int bytes) { m_chunkBytes = bytes; }

    void write(const QByteArray& value);

    struct ReadOutcome
    {
        QByteArray value;
        bool dropsLink = false;
    };
    ReadOutcome read();

    // Forgets a half-written request and a half-read answer, as the box does on disconnect.
    void reset();

    // Every value written since the last clear, for checking the frame.
    const QList<QByteArray>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }
    // The command ids received, in order.
    const QList<int>& commands() const { return m_commands; }

private:
    void takeRequest();
    void lineUpAnswer(const QString& text);
    QList<QByteArray> answerChunks(const QString& text) const;

    SimulatedBox& m_box;
    BoxFault m_fault = BoxFault::None;
    int m_busyReads = 0;
    int m_chunkBytes = 180;
    QByteArray m_request;
    std::deque<QByteArray> m_answer;
    QByteArray m_value =
        QByteArray(1, '\x01'); // the characteristic's value before the first command
    int m_chunksRead = 0;
    QList<QByteArray> m_writes;
    QList<int> m_commands;
};
