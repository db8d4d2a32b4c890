#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <functional>
#include <optional>

// One request as it came off the wire: the request line, the headers and the whole body.
struct HttpMessage
{
    QByteArray method;
    QByteArray target; // as sent: "/path?query", still percent-encoded
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& lowerCaseName) const;
    bool wantsClose() const;
};

// Reads HTTP/1.1 requests from the bytes of one connection. The body limit is asked for once
// the headers are in, so an announced length above it is refused before a byte of the body is
// kept; a chunked body is counted as it arrives and cut off at the limit.
class HttpRequestParser
{
public:
    // The longest body allowed for a request with these headers (the body is still empty).
    using BodyLimit = std::function<qint64(const HttpMessage&)>;
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Complete, Failed };

    static constexpr qsizetype maxHeadBytes = 64 * 1024;
    static constexpr qsizetype maxLineBytes = 8 * 1024;

    explicit HttpRequestParser(BodyLimit limit);

    // Takes the bytes; parsing stops at the end of a request, the rest waits for take().
    void feed(const QByteArray& bytes);
    State state() const { return m_state; }
    // True once per request whose client waits for "100 Continue" before it sends the body,
    // when its headers are in and its length is allowed.
    bool takeContinueRequest();
    // The HTTP status of a failure: 400, 413 or 431.
    int failureStatus() const { return m_failureStatus; }
    // The head of the request being read (or the one that failed).
    const HttpMessage& current() const { return m_message; }
    // The complete request; parsing goes on with the bytes already fed after it.
    std::optional<HttpMessage> take();

private:
    void parse();
    bool parseHead();
    bool startBody();
    bool parseChunkSize();
    std::optional<QByteArray> takeLine();
    void appendBody(qint64 length);
    void fail(int status);

    BodyLimit m_limit;
    State m_state = State::Head;
    QByteArray m_buffer;
    HttpMessage m_message;
    qsizetype m_headScanned = 0; // bytes of the buffer already searched for the head's end
    qint64 m_bodyLimit = 0;
    qint64 m_remaining = 0; // of the announced length or of the current chunk
    int m_failureStatus = 0;
    bool m_continueAsked = false;
};
