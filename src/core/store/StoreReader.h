#pragma once

#include "store/StoreValue.h"

#include <QByteArray>

class AdapterRegistry;

// Reads the typed encoding that StoreWriter documents. A value that ends early throws
// StoreRangeError; an unknown tag or type id, or nesting deeper than maxDepth, throws
// StoreError. Any bytes at all are safe to read: nothing is reserved beyond what the bytes
// left could hold, and the recursion is bounded.
class StoreReader
{
public:
    static constexpr int maxDepth = 64;

    StoreReader(const AdapterRegistry& adapters, const QByteArray& bytes);

    // Inline: every field of every stored record starts with one.
    quint8 readByte()
    {
        need(1);
        return quint8(m_bytes[m_pos++]);
    }
    StoreValue read();
    // One value that takes up all the bytes; anything after it means the bytes are not ours.
    StoreValue readEntire();
    bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    class Nesting;

    void need(qint64 count) const
    {
        if (count < 0 || qint64(m_bytes.size() - m_pos) < count) [[unlikely]] {
            endsEarly();
        }
    }
    [[noreturn]] static void endsEarly();
    void promise(qint64 count);
    quint32 readCount();
    QString readRawText();
    StoreList readList();
    StoreMap readMap();
    StoreValue readRecord();

    const AdapterRegistry& m_adapters;
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    // The least number of bytes the elements not yet read of the open lists and maps take.
    qint64 m_promised = 0;
    int m_depth = 0;
};
