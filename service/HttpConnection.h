#pragma once

#include "HttpReply.h"
#include "HttpRequestParser.h"

#include <QHostAddress>
#include <QObject>

class QTcpSocket;

// One client connection: reads its requests one at a time, writes their answers in order and
// closes it after a refused request. Answers may come late (a delay fault, a password check on
// a worker thread); the next request is read only after the answer of the one before.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    // Takes over the socket.
    HttpConnection(QTcpSocket* socket, HttpRequestParser::BodyLimit limit,
                   QObject* parent = nullptr);

    QHostAddress peer() const;
    // Answers the request handed out by requestReceived.
    void answer(const HttpReply& reply);
    // Closes the connection without an answer.
    void drop();

signals:
    void requestReceived(HttpConnection* connection, const HttpMessage& request);
    // The request was refused while it was read (400, 413, 431); the handler answers it with
    // answer(), after which the connection closes.
    void requestRefused(HttpConnection* connection, const HttpMessage& head, int status);

private:
    void readRequests();
    void closeAfterAnswer();
    void shutDownSending();

    QTcpSocket* m_socket;
    HttpRequestParser m_parser;
    bool m_busy = false;
    bool m_closeAfterAnswer = false;
    bool m_closing = false;
};
