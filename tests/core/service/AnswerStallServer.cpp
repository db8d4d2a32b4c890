/*
 * Answers each request with an HTTP response that never finishes by itself: either a promised body
 * sent one space per timer tick, or spaces with no length written whenever the socket's queue runs
 * low. The constructor listens on a free loopback port and wires each accepted socket so that
 * incoming data starts the answer and a disconnect records that the client left and stops the
 * timer. All sockets share the one trickle timer.
 */
#include "AnswerStallServer.h"

#include <QTcpSocket>

namespace {
// topUp keeps up to four such blocks, 256 KiB, queued on the socket.
constexpr qint64 endlessBlock = 64 * 1024;
}

AnswerStallServer::AnswerStallServer(Mode mode, std::chrono::milliseconds interval) : m_mode(mode)
{
    m_trickle.setInterval(interval);
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_clientLeft = true;
                m_trickle.stop();
                socket->deleteLater();
            });
            // The request is not looked at; its head is enough to know one came.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                answer(socket);
            });
        }
    });
}

void AnswerStallServer::answer(QTcpSocket* socket)
{
    if (m_mode == Mode::Trickle) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                      "Content-Length: 1000000\r\n\r\n");
        connect(&m_trickle, &QTimer::timeout, socket, [this, socket] {
            socket->write(" ");
            // Each tick adds one body byte toward the promised million.
            ++m_bodyBytes;
        });
        m_trickle.start();
        return;
    }
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
    // Each bytesWritten calls topUp again, so the queue refills as the client drains it and grows
    // no further when the client stops reading.
    connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { topUp(socket); });
    topUp(socket);
}

void AnswerStallServer::topUp(QTcpSocket* socket)
{
    while (socket->bytesToWrite() < 4 * endlessBlock) {
        socket->write(QByteArray(endlessBlock, ' '));
        m_bodyBytes += endlessBlock;
    }
}
