#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTimer>

#include <chrono>

class QTcpSocket;

// An HTTP server on 127.0.0.1 that answers every request in a way that never ends on its own:
// a promised body one byte at a time, or a body without length that never stops.
class AnswerStallServer : public QTcpServer
{
    Q_OBJECT
public:
    enum class Mode {
        Trickle, // "Content-Length: 1000000", then one byte per interval
        Endless, // no length, blocks of 64 KiB as fast as the client takes them
    };

    explicit AnswerStallServer(Mode mode,
                               std::chrono::milliseconds interval = std::chrono::milliseconds(20));

    quint16 port() const { return serverPort(); }
    // Body bytes handed to the socket so far.
    qint64 bodyBytesSent() const { return m_bodyBytes; }
    // True once the client closed the connection.
    bool clientLeft() const { return m_clientLeft; }

private:
    void answer(QTcpSocket* socket);
    void topUp(QTcpSocket* socket);

    Mode m_mode;
    QTimer m_trickle;
    qint64 m_bodyBytes = 0;
    bool m_clientLeft = false;
};
