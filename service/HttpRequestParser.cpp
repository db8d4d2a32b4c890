/*
 * Turns the bytes of one connection into HttpMessage values with a state machine. feed appends to
 * a buffer, and parse moves through head, fixed-length or chunked body and trailer until the
 * request is Complete or Failed. Each step consumes bytes from the front of the buffer, and a step
 * that returns false either needs more bytes or has stopped. Bytes after a complete request stay
 * buffered until take() hands out the message and starts over at Head. fail() records 400, 413 or
 * 431 and empties the buffer; after that, feed ignores all input.
 */
#include "HttpRequestParser.h"

namespace {

const QByteArray lineEnd = "\r\n";
constexpr int maxTrailerLines = 100;

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        // Refuses control bytes, space, DEL and colon, and every byte above 127 whether char is
        // signed or not.
        if (c <= ' ' || c >= 127 || c == ':')
            return false;
    }
    return true;
}

} // namespace

QByteArray HttpMessage::header(const QByteArray& lowerCaseName) const
{
    // The first header with the name wins. An absent header and an empty one both read as an empty
    // array.
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

bool HttpMessage::wantsClose() const
{
    const QByteArray connection = header("connection").toLower();
    // HTTP/1.0 closes unless keep-alive is asked for, and HTTP/1.1 stays open unless close is
    // asked for. Both tests match substrings of the lower-cased value.
    if (version == "HTTP/1.0")
        return !connection.contains("keep-alive");
    return connection.contains("close");
}

HttpRequestParser::HttpRequestParser(BodyLimit limit) : m_limit(std::move(limit)) {}

void HttpRequestParser::feed(const QByteArray& bytes)
{
    if (m_state == State::Failed)
        return;
    m_buffer.append(bytes);
    parse();
}

bool HttpRequestParser::takeContinueRequest()
{
    // Body and ChunkSize are the only states that wait for body bytes. An oversized announced
    // length leaves the state Failed, so such a body is never invited. A client that has already
    // sent body bytes gets no 100 Continue either.
    const bool inBody = m_state == State::Body || m_state == State::ChunkSize;
    if (!inBody || m_continueAsked || !m_message.body.isEmpty() ||
        m_message.header("expect").toLower() != "100-continue" || m_message.version != "HTTP/1.1")
        return false;
    m_continueAsked = true;
    return true;
}

std::optional<HttpMessage> HttpRequestParser::take()
{
    if (m_state != State::Complete)
        return std::nullopt;
    HttpMessage message = std::move(m_message);
    m_message = {};
    m_state = State::Head;
    m_continueAsked = false;
    // A request that was pipelined behind this one is already in the buffer, so it is parsed at
    // once instead of waiting for the next feed.
    parse();
    return message;
}

void HttpRequestParser::parse()
{
    // Loops only while a step has moved into a state that can go on with the bytes already
    // buffered.
    bool progress = true;
    while (progress) {
        switch (m_state) {
        case State::Head:
            progress = parseHead();
            break;
        case State::Body:
            // Takes what is buffered, up to the bytes still owed. For example, with 10 owed and 4
            // buffered it appends 4 and waits for the other 6. Either way nothing is left to
            // parse, so the loop stops.
            appendBody(qMin<qint64>(m_remaining, m_buffer.size()));
            if (m_remaining == 0)
                m_state = State::Complete;
            progress = false;
            break;
        case State::ChunkSize:
            progress = parseChunkSize();
            break;
        case State::ChunkData:
            appendBody(qMin<qint64>(m_remaining, m_buffer.size()));
            progress = m_remaining == 0;
            if (progress)
                m_state = State::ChunkEnd;
            break;
        case State::ChunkEnd:
            // The CRLF after a chunk's data must form an empty line; any other byte there is a
            // malformed chunk.
            if (const auto line = takeLine()) {
                if (!line->isEmpty())
                    fail(400);
                else
                    m_state = State::ChunkSize;
            }
            progress = m_state == State::ChunkSize;
            break;
        case State::Trailer: {
            // Trailer fields are read and dropped; the handlers never need them.
            int lines = 0;
            // Stops at the empty line that ends the trailer, or when no whole line is buffered
            // yet.
            while (const auto line = takeLine()) {
                if (line->isEmpty()) {
                    m_state = State::Complete;
                    break;
                }
                if (++lines > maxTrailerLines) {
                    fail(431);
                    break;
                }
            }
            progress = false;
            break;
        }
        case State::Complete:
        case State::Failed:
            progress = false;
            break;
        }
    }
}

bool HttpRequestParser::parseHead()
{
    // Empty lines before a request line are allowed (a client may end a body with an extra CRLF).
    while (m_buffer.startsWith(lineEnd)) {
        m_buffer.remove(0, lineEnd.size());
        // Removing bytes shifts every position, so the earlier search offset no longer applies.
        m_headScanned = 0;
    }
    // Searched from where the last search ended, so a client that sends its head byte by byte
    // does not make every byte cost a search of all before it.
    const qsizetype end = m_buffer.indexOf("\r\n\r\n", qMax<qsizetype>(0, m_headScanned - 3));
    if (end < 0) {
        m_headScanned = m_buffer.size();
        // Without a terminator, the buffer is refused as soon as it outgrows the head limit, so it
        // never grows past it.
        if (m_buffer.size() > maxHeadBytes)
            fail(431);
        return false;
    }
    m_headScanned = 0;
    // A head that arrives in one feed is only measured here, once its end has been found.
    if (end > maxHeadBytes) {
        fail(431);
        return false;
    }
    // Lines are split on LF, and a trailing CR is cut per header line below, so header lines ended
    // by a bare LF are accepted too.
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);

    // Exactly three parts separated by single spaces. "GET  / HTTP/1.1" splits into four parts and
    // is refused. The target must start with '/', so absolute and "*" targets get 400.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || !requestLine[1].startsWith('/') ||
        !requestLine[2].startsWith("HTTP/1.")) {
        fail(400);
        return false;
    }
    m_message.method = requestLine[0];
    m_message.target = requestLine[1];
    m_message.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        // A colon at -1 means there is none, and at 0 the name is empty. A line starting with
        // white space fails the token test.
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        // A folded line (leading white space) is refused, as RFC 9112 allows.
        if (colon <= 0 || !isToken(name)) {
            fail(400);
            return false;
        }
        // Names are stored in lower case so header() can compare them exactly. Values lose their
        // surrounding white space.
        m_message.headers.append({name.toLower(), line.mid(colon + 1).trimmed()});
    }
    return startBody();
}

bool HttpRequestParser::startBody()
{
    QByteArray length;
    bool chunked = false;
    // Only one "chunked" coding is accepted: any other coding, or chunked named twice, is refused.
    // Repeated Content-Length headers pass only when they are byte for byte equal.
    for (const auto& [name, value] : std::as_const(m_message.headers)) {
        if (name == "transfer-encoding") {
            if (value.toLower() != "chunked" || chunked) {
                fail(400);
                return false;
            }
            chunked = true;
        } else if (name == "content-length") {
            // Two different lengths would let a proxy and this server disagree on the body.
            if (!length.isEmpty() && length != value) {
                fail(400);
                return false;
            }
            length = value;
        }
    }
    // A request with both framings could be split differently by another hop, so it is refused.
    if (chunked && !length.isEmpty()) {
        fail(400);
        return false;
    }
    // Asked once per request, with the head complete and the body still empty.
    m_bodyLimit = m_limit(m_message);
    if (chunked) {
        m_state = State::ChunkSize;
        return true;
    }
    // With neither framing the request has no body and is complete at once. It returns false
    // because there is nothing to parse for this request.
    if (length.isEmpty()) {
        m_state = State::Complete;
        return false;
    }
    for (const char c : std::as_const(length)) {
        // Only plain digits are allowed, because toLongLong would also take a sign.
        if (c < '0' || c > '9') {
            fail(400);
            return false;
        }
    }
    bool ok = false;
    // A length too large for a qint64 makes ok false and counts as too large (413), not as
    // malformed.
    m_remaining = length.toLongLong(&ok);
    // Refused from the announced length alone: not a byte of the body is read.
    if (!ok || m_remaining > m_bodyLimit) {
        fail(413);
        return false;
    }
    m_state = m_remaining == 0 ? State::Complete : State::Body;
    return m_state == State::Body;
}

bool HttpRequestParser::parseChunkSize()
{
    const auto line = takeLine();
    if (!line)
        return false;
    // Chunk extensions (";name=value") are allowed and ignored.
    const qsizetype extensions = line->indexOf(';');
    const QByteArray digits = (extensions < 0 ? *line : line->left(extensions)).trimmed();
    bool ok = false;
    // At most 15 hex digits fit well inside a qint64, so the conversion cannot overflow. A longer
    // size is refused as too large, and empty digits leave ok false, which gives 400.
    const qint64 size = digits.size() <= 15 ? digits.toLongLong(&ok, 16) : 0;
    // The sign checks are needed because toLongLong would accept a leading sign.
    if (!ok || size < 0 || digits.startsWith('+') || digits.startsWith('-')) {
        fail(digits.size() > 15 ? 413 : 400);
        return false;
    }
    // The zero-size chunk ends the body; the trailer and its closing empty line follow.
    if (size == 0) {
        m_state = State::Trailer;
        return true;
    }
    // Checked against the body kept so far plus the announced chunk, before any of the chunk is
    // read. With a limit of 1000 and 900 bytes kept, a chunk of 0x80 (128) gives 1028, which is
    // refused with 413.
    if (m_message.body.size() + size > m_bodyLimit) {
        fail(413);
        return false;
    }
    m_remaining = size;
    m_state = State::ChunkData;
    return true;
}

std::optional<QByteArray> HttpRequestParser::takeLine()
{
    const qsizetype end = m_buffer.indexOf(lineEnd);
    // No CRLF yet. A partial line already longer than the limit is refused now instead of being
    // buffered further.
    if (end < 0) {
        if (m_buffer.size() > maxLineBytes)
            fail(400);
        return std::nullopt;
    }
    if (end > maxLineBytes) {
        fail(400);
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + lineEnd.size());
    return line;
}

void HttpRequestParser::appendBody(qint64 length)
{
    // Callers clamp the length to both the buffer size and the bytes still owed.
    m_message.body.append(m_buffer.constData(), length);
    m_buffer.remove(0, length);
    m_remaining -= length;
}

void HttpRequestParser::fail(int status)
{
    m_state = State::Failed;
    m_failureStatus = status;
    // The head in m_message is kept for current(); only the unread bytes are dropped.
    m_buffer.clear();
}
