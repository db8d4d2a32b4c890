#pragma once

#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

// An HTTP server on 127.0.0.1 that takes a request body slowly, as a poor link does: it reads
// at most `bytesPerTick` of it per tick and answers the service's success envelope once the
// announced length has arrived. Stalled, it reads the head and then nothing more.
class ThrottledUploadServer : public QTcpServer
{
    Q_OBJECT
public:
    enum class Mode { Slow, Stalled };

    ThrottledUploadServer(Mode mode, qint64 bytesPerTick, int tickMs);

    quint16 port() const { return serverPort(); }
    qint64 bodyBytesRead() const { return m_bodyBytes; }

private:
    void readSome(QTcpSocket* socket);

    Mode m_mode;
    qint64 m_bytesPerTick;
    QTimer m_tick;
    QByteArray m_head;
    qint64 m_length = -1;
    qint64 m_bodyBytes = 0;
};
