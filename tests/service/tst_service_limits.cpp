// Request size limits: a body longer than its route allows is refused from the announced
// length before it is read (or, chunked, as soon as it passes the limit), on a raw connection
// as a client that ignores the limit would send it.
#include "JsonOutput.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"

#include <QTcpSocket>
#include <QTest>
#include <QUrl>

using Json = nlohmann::ordered_json;

namespace {

// One mebibyte, 1024 × 1024 = 1048576 bytes; the rows announce 2 × MiB = 2097152 bytes, and the
// login limit is checked at exactly MiB.
constexpr qint64 MiB = 1024 * 1024;

QString uploadPath()
{
    // The password is percent-encoded so reserved characters in it stay inside the last path
    // segment instead of splitting the path.
    return QStringLiteral("/vBox/Upload/%1/%2")
        .arg(QLatin1String(DemoAccounts::dataPointUser),
             QString::fromLatin1(QUrl::toPercentEncoding(DemoAccounts::dataPointPassword)));
}

// The body split into chunks of at most 64 KiB, with the closing chunk.
QByteArray chunked(const QByteArray& body)
{
    // Each chunk is its size in hex, CRLF, the data and CRLF. A 3 MiB body gives 48 chunks of
    // 65536 bytes, each headed "10000". An empty body gives only the closing chunk.
    QByteArray wire;
    for (qsizetype at = 0; at < body.size(); at += 64 * 1024) {
        const QByteArray chunk = body.mid(at, 64 * 1024);
        wire += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    // The zero-size chunk with an empty trailer ends the chunked body, so the service can see the
    // body is complete.
    return wire + "0\r\n\r\n";
}

// A status of 0 means no connection, or no complete answer head before a wait ran out.
struct RawAnswer
{
    int status = 0;
    QByteArray body;
    bool closed = false; // the service closed the connection after answering
};

// Sends `head` and then `sent` on a connection of its own and reads the answer. `sent` may
// be far shorter than the length announced in `head`: an answer then shows that the service
// decided without waiting for the body.
RawAnswer exchange(quint16 port, const QByteArray& head, const QByteArray& sent)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    RawAnswer answer;
    if (!socket.waitForConnected(10000))
        return answer;
    // The head ends with its last header's CRLF; the extra CRLF adds the blank line that ends the
    // head, and `sent` follows directly as the start of the body.
    socket.write(head + "\r\n" + sent);
    QByteArray received;
    qsizetype headEnd = -1;
    // Reads until the blank line after the answer's headers, allowing up to 30 s per wait. If the
    // service stays silent, headEnd stays -1 and the answer keeps status 0.
    while (headEnd < 0 && socket.waitForReadyRead(30000)) {
        received += socket.readAll();
        headEnd = received.indexOf("\r\n\r\n");
    }
    if (headEnd < 0)
        return answer;
    // The status line is split on spaces, so "HTTP/1.1 413 Payload Too Large" gives "413" as its
    // second part.
    const QList<QByteArray> statusLine = received.left(received.indexOf("\r\n")).split(' ');
    answer.status = statusLine.value(1).toInt();
    qsizetype length = 0;
    bool closing = false;
    // Lines are split on '\n' and trimmed, which also removes the '\r'. Lowercasing makes header
    // names match in any letter case; mid(15) skips the 15 characters of "content-length:".
    for (const QByteArray& line : received.left(headEnd).split('\n')) {
        const QByteArray header = line.trimmed().toLower();
        if (header.startsWith("content-length:"))
            length = header.mid(15).trimmed().toLongLong();
        // Only an exact "Connection: close" header, in any case, counts.
        closing = closing || header == "connection: close";
    }
    // headEnd + 4 is the first body byte; this reads until the announced length has arrived. With
    // no Content-Length the length is 0 and the body stays empty.
    while (received.size() < headEnd + 4 + length && socket.waitForReadyRead(30000))
        received += socket.readAll();
    answer.body = received.mid(headEnd + 4, length);
    // closed needs both the announcement and an actual disconnect within 30 s, so a service that
    // announces a close but keeps the socket open fails the check.
    answer.closed = closing && (socket.state() == QAbstractSocket::UnconnectedState ||
                                socket.waitForDisconnected(30000));
    return answer;
}

// `framing` is the single header that frames the body (Content-Length or Transfer-Encoding) with
// its CRLF; exchange adds the blank line.
QByteArray headOf(const QString& path, const QByteArray& framing)
{
    return "POST " + path.toUtf8() +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n" + framing;
}

// Pads the login JSON with trailing spaces to exactly paddedTo bytes; the spaces are JSON
// whitespace, so the body still parses. qMax keeps the padding at 0 if the JSON is already longer.
QByteArray loginBody(qsizetype paddedTo)
{
    const Json body = {{"Id", DemoAccounts::applicationId},
                       {"Login", DemoAccounts::reader.login},
                       {"Passwort", DemoAccounts::reader.password}};
    QByteArray text = QByteArray::fromStdString(body.dump());
    return text + QByteArray(qMax<qsizetype>(0, paddedTo - text.size()), ' ');
}

} // namespace

class TestServiceLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_service.isRunning(), qPrintable(m_service.errorString())); }
    // Clears the recorded requests before every row, so the journal check in announcedLength can
    // expect exactly one entry.
    void init() { QVERIFY(m_service.clearRequests()); }

    void announcedLength_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QByteArray>("sent"); // what the client sends before it reads

        // 64 KiB: far less than any announced length, so an answer proves the service did not wait
        // for the rest.
        const QByteArray start(64 * 1024, 'x');
        QTest::newRow("login, 2 MiB") << "/Session/RequestSession" << 2 * MiB << start;
        QTest::newRow("unknown path, 2 MiB") << "/nirgends" << 2 * MiB << start;
        QTest::newRow("control path, 2 MiB") << "/__faults" << 2 * MiB << start;
        QTest::newRow("upload, 300 MB") << uploadPath() << qint64(300'000'000) << start;
        // -1 marks the row that announces a number too large for 64 bits; it sends no body bytes
        // at all.
        QTest::newRow("upload, length past 64 bits") << uploadPath() << qint64(-1) << QByteArray();
    }

    // The route is never called (nothing stored) and the body is never waited for.
    void announcedLength()
    {
        QFETCH(QString, path);
        QFETCH(qint64, announced);
        QFETCH(QByteArray, sent);

        // 23 digits, more than the 19 a signed 64-bit integer can hold.
        const QByteArray length =
            announced < 0 ? QByteArray("99999999999999999999999") : QByteArray::number(announced);
        const RawAnswer answer =
            exchange(m_service.port(), headOf(path, "Content-Length: " + length + "\r\n"), sent);
        // 413 plus a close: the service refuses from the head and drops the connection instead of
        // reading the unsent remainder.
        QCOMPARE(answer.status, 413);
        QVERIFY(answer.closed);
        QCOMPARE(m_service.uploads().size(), std::size_t(0));
        // Requests to paths under "/__" are not checked against the journal. For the other paths,
        // the single entry with bodySize 0 shows that none of the 64 KiB sent was taken in.
        if (!path.startsWith("/__")) {
            const Json log = m_service.requests();
            QCOMPARE(log.size(), std::size_t(1));
            QCOMPARE(log[0]["status"], Json(413));
            QCOMPARE(log[0]["bodySize"], Json(0));
        }
    }

    void bodiesWithinTheLimit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("inChunks");
        QTest::addColumn<int>("status");

        // 3 MiB is well over the 1 MiB login limit, yet it is accepted on the upload route.
        const QByteArray file(3 * MiB, 'z');
        // A login body of exactly 1 MiB passes, so the limit is inclusive. At MiB + 1 the chunked
        // body is 16 full chunks plus a one-byte 17th, and the service must refuse once the total
        // passes the limit.
        QTest::newRow("login of exactly 1 MiB")
            << "/Session/RequestSession" << loginBody(MiB) << false << 200;
        QTest::newRow("login of 1 MiB in chunks")
            << "/Session/RequestSession" << loginBody(MiB) << true << 200;
        QTest::newRow("login a byte over, in chunks")
            << "/Session/RequestSession" << loginBody(MiB + 1) << true << 413;
        QTest::newRow("upload of 3 MiB") << uploadPath() << file << false << 200;
        QTest::newRow("upload of 3 MiB in chunks") << uploadPath() << file << true << 200;
    }

    void bodiesWithinTheLimit()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, inChunks);
        QFETCH(int, status);

        const QByteArray framing =
            inChunks ? QByteArray("Transfer-Encoding: chunked\r\n")
                     : "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        const RawAnswer answer =
            exchange(m_service.port(), headOf(path, framing), inChunks ? chunked(body) : body);
        QCOMPARE(answer.status, status);
        // A refused row ends at the status; only accepted rows have a JSON reply and a stored
        // upload to check.
        if (status != 200)
            return;
        // Parsed without exceptions; if bSuccess is not true, the raw body is shown as the failure
        // message.
        const Json reply = Json::parse(answer.body.toStdString(), nullptr, false);
        QVERIFY2(reply.value("bSuccess", false), answer.body.constData());
        // The last stored upload must have the full body size, so chunked uploads must be
        // reassembled without their framing.
        if (path == uploadPath()) {
            const Json uploads = m_service.uploads();
            QVERIFY(!uploads.empty());
            QCOMPARE(uploads.back()["size"], Json(body.size()));
        }
    }

    void limitsAreSettings()
    {
        // A service with its own smaller limits: 1000 bytes for requests in general and 5000 for
        // uploads.
        ReferenceService small({"--max-request-bytes", "1000", "--max-upload-bytes", "5000"});
        QVERIFY2(small.isRunning(), qPrintable(small.errorString()));
        // Each post sends its whole body, so an accepted size is actually read.
        const auto post = [&](const QString& path, qsizetype size) {
            return exchange(small.port(),
                            headOf(path, "Content-Length: " + QByteArray::number(size) + "\r\n"),
                            QByteArray(size, 'y'))
                .status;
        };
        // One byte over the request limit is refused. On the upload route, 5000 bytes (more than
        // 1000) pass, because the upload limit applies there, and the boundary is inclusive: 5000
        // passes, 5001 does not.
        QCOMPARE(post("/Session/RequestSession", 1001), 413);
        QCOMPARE(post(uploadPath(), 5000), 200);
        QCOMPARE(post(uploadPath(), 5001), 413);
    }

private:
    // One service for all slots; init clears its journal between rows.
    ReferenceService m_service;
};

QTEST_GUILESS_MAIN(TestServiceLimits)
#include "tst_service_limits.moc"
