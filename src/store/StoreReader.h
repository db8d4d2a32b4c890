#pragma once

#include "store/StoreValue.h"

#include <QByteArray>

class AdapterRegistry;

// Reads the typed encoding that StoreWriter documents. A value that ends early throws
// StoreRangeError; an unknown tag or type id throws StoreError.
class StoreReader
{
public:
    StoreReader(const AdapterRegistry& adapters, const QByteArray& bytes);

    quint8 readByte();
    StoreValue read();
    bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    void need(qsizetype count) const;
    quint32 readCount();
    QString readRawText();

    const AdapterRegistry& m_adapters;
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};
