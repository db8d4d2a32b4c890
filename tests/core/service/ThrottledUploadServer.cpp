#include "ThrottledUploadServer.h"

#include <QTcpSocket>

ThrottledUploadServer::ThrottledUploadServer(Mode mode, qint64 bytesPerTick, int tickMs)
    : m_mode(mode), m_bytesPerTick(bytesPerTick)
{
    listen(QHostAddress::LocalHost, 0);
    m_tick.setInterval(tickMs);
    connect(this, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* socket = nextPendingConnection();
        // Without a limit the socket would drain the kernel's buffers at full speed.
        socket->setReadBufferSize(m_bytesPerTick);
        // The kernel's own would grow to tens of MiB on loopback and take longer to drain
        // than the sender's inactivity time-out.
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 256 * 1024);
        connect(&m_tick, &QTimer::timeout, socket, [this, socket] { readSome(socket); });
        m_tick.start();
    });
}

void ThrottledUploadServer::readSome(QTcpSocket* socket)
{
    if (m_length < 0) {
        m_head += socket->read(m_bytesPerTick);
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        for (const QByteArray& line : m_head.left(end).split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                m_length = line.mid(15).trimmed().toLongLong();
            }
        }
        m_bodyBytes = m_head.size() - end - 4;
    } else if (m_mode == Mode::Slow) {
        m_bodyBytes += socket->read(m_bytesPerTick).size();
    }
    if (m_length >= 0 && m_bodyBytes >= m_length) {
        const QByteArray body = R"({"bSuccess":true,"sMessage":"Datei gespeichert."})";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        m_tick.stop();
    }
}
