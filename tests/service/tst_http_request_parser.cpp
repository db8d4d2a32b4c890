// The service's HTTP request reader on its own: framing, limits and what is refused.
#include "HttpRequestParser.h"

#include <QTest>

using State = HttpRequestParser::State;

namespace {
// Body limit in bytes that the limit callback returns in most tests.
constexpr qint64 limit = 100;
// Shared request line and Host header for the POST rows. Each row adds its framing headers and the
// blank line.
const QByteArray head = "POST /x HTTP/1.1\r\nHost: a\r\n";
} // namespace

class HttpRequestParserTest : public QObject
{
    Q_OBJECT
private slots:
    void framing_data();
    void framing();
    void pipelinedRequestsComeOneByOne();
    void limitAskedBeforeTheBody();
};

void HttpRequestParserTest::framing_data()
{
    // Each row gives the raw bytes, the status the parser fails with, and the body expected when
    // the request completes.
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("status"); // 0: complete
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("no body") << QByteArray("GET /x?a=1 HTTP/1.1\r\nHost: a\r\n\r\n") << 0
                             << QByteArray();
    QTest::newRow("length") << head + "Content-Length: 5\r\n\r\nhello" << 0 << QByteArray("hello");
    // A body exactly at the 100-byte limit is accepted. Content-Length 101 is refused with 413
    // from the header alone, since the row sends no body bytes.
    QTest::newRow("length at the limit")
        << head + "Content-Length: 100\r\n\r\n" + QByteArray(100, 'x') << 0 << QByteArray(100, 'x');
    QTest::newRow("length over the limit") << head + "Content-Length: 101\r\n\r\n"
                                           << 413 << QByteArray();
    // A length too large for a 64-bit integer must still give 413, not 400.
    QTest::newRow("length past 64 bits") << head + "Content-Length: 99999999999999999999999\r\n\r\n"
                                         << 413 << QByteArray();
    QTest::newRow("negative length") << head + "Content-Length: -1\r\n\r\n" << 400 << QByteArray();
    // Conflicting lengths, and a length combined with chunked coding, are refused with 400.
    QTest::newRow("two different lengths")
        << head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab" << 400 << QByteArray();
    QTest::newRow("length and chunks")
        << head + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
        << 400 << QByteArray();
    // The chunk extension ";x=y" and the trailer after the last chunk are accepted. The body is
    // the chunks "abc" and "de" joined.
    QTest::newRow("chunks") << head +
                                   "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n2\r\nde\r\n0"
                                   "\r\nTrailer: 1\r\n\r\n"
                            << 0 << QByteArray("abcde");
    // Chunk sizes are hex: 0x32 is 50, so two chunks make 100 bytes, exactly the limit. In the
    // next row 0x33 (51) would bring the total to 101, and it is refused once its size line is
    // read.
    QTest::newRow("chunks at the limit")
        << head + "Transfer-Encoding: chunked\r\n\r\n32\r\n" + QByteArray(50, 'x') + "\r\n32\r\n" +
               QByteArray(50, 'x') + "\r\n0\r\n\r\n"
        << 0 << QByteArray(100, 'x');
    QTest::newRow("chunks over the limit")
        << head + "Transfer-Encoding: chunked\r\n\r\n32\r\n" + QByteArray(50, 'x') + "\r\n33\r\n"
        << 413 << QByteArray();
    // "zz" is not a hex size, so the parser fails with 400.
    QTest::newRow("chunk size no number") << head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"
                                          << 400 << QByteArray();
    // A one-byte chunk followed by "ab" lacks the CRLF after its data, so the parser fails with
    // 400.
    QTest::newRow("chunk without its line end")
        << head + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n"
        << 400 << QByteArray();
    QTest::newRow("other transfer coding") << head + "Transfer-Encoding: gzip\r\n\r\n"
                                           << 400 << QByteArray();
    // A header line of maxHeadBytes characters with no line end pushes the head past its cap,
    // giving 431.
    QTest::newRow("headers too large")
        << head + "X: " + QByteArray(HttpRequestParser::maxHeadBytes, 'a') << 431 << QByteArray();
    // A header line starting with a space is an obsolete folded line and is refused with 400.
    QTest::newRow("folded header") << head + " folded\r\n\r\n" << 400 << QByteArray();
    QTest::newRow("not HTTP") << QByteArray("hello\r\n\r\n") << 400 << QByteArray();
    QTest::newRow("absolute target")
        << QByteArray("GET http://a/x HTTP/1.1\r\n\r\n") << 400 << QByteArray();
}

// A new parser is made each round. Byte-by-byte feeding makes the parser resume at every possible
// split, and both ways must give the same status and body.
void HttpRequestParserTest::framing()
{
    QFETCH(QByteArray, wire);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // Byte by byte, as the slowest network would hand it over, and all at once.
    for (const bool byteByByte : {true, false}) {
        HttpRequestParser parser([](const HttpMessage&) { return limit; });
        if (byteByByte) {
            for (const char c : wire)
                parser.feed(QByteArray(1, c));
        } else {
            parser.feed(wire);
        }
        QCOMPARE(parser.failureStatus(), status);
        // Failed rows check only the status.
        if (status != 0)
            continue;
        const auto request = parser.take();
        QVERIFY(request);
        QCOMPARE(request->body, body);
    }
}

// Three requests arrive in one feed. take returns the first two in order. The third has an
// unfinished head, so take then returns nothing and the parser stays in Head.
void HttpRequestParserTest::pipelinedRequestsComeOneByOne()
{
    HttpRequestParser parser([](const HttpMessage&) { return limit; });
    parser.feed(head + "Content-Length: 1\r\n\r\na" +
                "GET /y HTTP/1.1\r\nConnection: close\r\n\r\nPOST /z HTTP/1.1\r\n");
    const auto first = parser.take();
    QVERIFY(first);
    QCOMPARE(first->body, QByteArray("a"));
    QVERIFY(!first->wantsClose());
    const auto second = parser.take();
    QVERIFY(second);
    QCOMPARE(second->target, QByteArray("/y"));
    QVERIFY(second->wantsClose());
    QVERIFY(!parser.take());
    QCOMPARE(parser.state(), State::Head);
}

// The callback receives the parsed head before any body byte and picks the limit from its target.
// The 500-byte upload fits under 1000, so the parser waits in Body. The 100-continue request can
// be taken exactly once.
void HttpRequestParserTest::limitAskedBeforeTheBody()
{
    QByteArray askedFor;
    HttpRequestParser parser([&](const HttpMessage& message) {
        askedFor = message.target;
        return message.target.startsWith("/upload") ? qint64(1000) : limit;
    });
    parser.feed("POST /upload/a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 500\r\n\r\n");
    QCOMPARE(askedFor, QByteArray("/upload/a"));
    QCOMPARE(parser.state(), State::Body);
    QVERIFY(parser.takeContinueRequest());
    QVERIFY(!parser.takeContinueRequest());
}

QTEST_GUILESS_MAIN(HttpRequestParserTest)
#include "tst_http_request_parser.moc"
