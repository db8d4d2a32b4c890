#include "HttpConnection.h"

#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace {

// Bounds what Qt buffers of a client that sends faster than its requests are served.
constexpr qint64 readBufferBytes = 256 * 1024;
// How long a refused client may go on sending (read and dropped) before the connection closes:
// closing with unread data would reset the connection before the client reads the refusal.
constexpr int lingerMs = 5000;

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpRequestParser::BodyLimit limit,
                               QObject* parent)
    : QObject(parent), m_socket(socket), m_parser(std::move(limit))
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(readBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_closing && m_socket->bytesToWrite() == 0)
            shutDownSending();
    });
    // Bytes may have arrived before this connection was made.
    QTimer::singleShot(0, this, &HttpConnection::readRequests);
}

QHostAddress HttpConnection::peer() const
{
    return m_socket->peerAddress();
}

void HttpConnection::readRequests()
{
    if (m_closing) {
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    while (!m_busy) {
        if (auto request = m_parser.take()) {
            m_busy = true;
            m_closeAfterAnswer = request->wantsClose();
            emit requestReceived(this, *request);
            return;
        }
        if (m_parser.state() == HttpRequestParser::State::Failed) {
            m_busy = true;
            m_closeAfterAnswer = true;
            emit requestRefused(this, m_parser.current(), m_parser.failureStatus());
            return;
        }
        if (m_parser.takeContinueRequest())
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        if (m_socket->bytesAvailable() == 0)
            return;
        m_parser.feed(m_socket->read(m_socket->bytesAvailable()));
    }
}

void HttpConnection::answer(const HttpReply& reply)
{
    if (!m_busy || m_closing || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) +
                      "\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size());
    if (m_closeAfterAnswer)
        head += "\r\nConnection: close";
    m_socket->write(head + "\r\n\r\n");
    m_socket->write(reply.body);
    m_busy = false;
    if (m_closeAfterAnswer)
        closeAfterAnswer();
    else
        QTimer::singleShot(0, this, &HttpConnection::readRequests);
}

void HttpConnection::drop()
{
    m_socket->abort();
}

void HttpConnection::closeAfterAnswer()
{
    m_closing = true;
    m_socket->skip(m_socket->bytesAvailable());
    if (m_socket->bytesToWrite() == 0)
        shutDownSending();
    QTimer::singleShot(lingerMs, m_socket, &QTcpSocket::abort);
}

void HttpConnection::shutDownSending()
{
#ifdef Q_OS_UNIX
    // Half-close: the client sees the end of the answer and may stop sending; whatever it
    // still sends is read and dropped until it closes or the linger time ends.
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
#else
    m_socket->disconnectFromHost();
#endif
}
