// The desktop upload's body streamed from disk: a large file to the reference service read in
// parts with progress, a slow link that keeps moving bytes and one that stops.
#include "common/SystemClock.h"
#include "core/service/ThrottledUploadServer.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"
#include "service/ServiceHttp.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {
// A file that notes the largest part asked of it at once: reading it whole shows as its size.
class PartWatchingFile : public QFile
{
public:
    using QFile::QFile;
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        largestRead = std::max(largestRead, maxSize);
        return QFile::readData(data, maxSize);
    }
};

// Sparse: large on disk as the service sees it, without writing it.
QString sparseFile(const QTemporaryDir& dir, qint64 bytes)
{
    QFile file(dir.filePath("Zaehler.csv"));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        return {};
    }
    return file.fileName();
}

struct Sent
{
    HttpResponse response;
    QList<qint64> progress;
    qint64 total = 0;
};

Sent send(ServiceHttp& http, const QUrl& url, QIODevice& body)
{
    Sent sent;
    sent.response = QCoro::waitFor(http.postStream(url, &body, [&sent](qint64 done, qint64 all) {
        sent.progress.append(done);
        sent.total = all;
    }));
    return sent;
}
} // namespace

class StreamUploadTest : public QObject
{
    Q_OBJECT
private slots:
    void largeFileIsStreamed();
    void inactivityEndsOnlyAStalledLink_data();
    void inactivityEndsOnlyAStalledLink();

private:
    QNetworkAccessManager m_network;
    SystemClock m_clock;
    QTemporaryDir m_dir;
};

void StreamUploadTest::largeFileIsStreamed()
{
    ReferenceService service;
    QVERIFY2(service.isRunning(), qPrintable(service.errorString()));
    constexpr qint64 size = 150 * 1024 * 1024;
    PartWatchingFile file(sparseFile(m_dir, size));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QUrl url = QUrl::fromEncoded(
        service.baseUrl().toEncoded() + "/vBox/Upload/" + DemoAccounts::dataPointUser + '/' +
        QUrl::toPercentEncoding(QString::fromUtf8(DemoAccounts::dataPointPassword)));
    ServiceHttp http(m_network, ServiceSettings{}, m_clock);

    const Sent sent = send(http, url, file);
    QCOMPARE(sent.response.status, 200);
    QCOMPARE(sent.total, size);
    // Qt reports at most every 100 ms, so a fast loopback may give only a few figures.
    QVERIFY(sent.progress.size() >= 2);
    QVERIFY(sent.progress.first() < size);
    QVERIFY(std::is_sorted(sent.progress.cbegin(), sent.progress.cend()));
    QCOMPARE(sent.progress.last(), size);
    // Read in parts as it was sent, never whole.
    QVERIFY2(file.largestRead <= 1024 * 1024, qPrintable(QString::number(file.largestRead)));
    const auto uploads = service.uploads();
    QCOMPARE(uploads.size(), std::size_t(1));
    QCOMPARE(uploads[0]["size"].get<qint64>(), size);
}

void StreamUploadTest::inactivityEndsOnlyAStalledLink_data()
{
    QTest::addColumn<ThrottledUploadServer::Mode>("mode");

    QTest::newRow("slow but moving") << ThrottledUploadServer::Mode::Slow;
    QTest::newRow("stalled") << ThrottledUploadServer::Mode::Stalled;
}

void StreamUploadTest::inactivityEndsOnlyAStalledLink()
{
    QFETCH(ThrottledUploadServer::Mode, mode);
    const bool slow = mode == ThrottledUploadServer::Mode::Slow;

    // 1 MiB every 100 ms: some seconds for the file, far beyond the request deadline, each
    // step well within the inactivity time-out. Larger than what the system's socket
    // buffers hold, so that a stalled server stops the sender. The last bytes the sender sees
    // leave are still in those buffers: the server keeps its own small, so that the time-out
    // leaves room to drain them before it answers.
    ThrottledUploadServer server(mode, 1024 * 1024, 100);
    QVERIFY(server.isListening());
    constexpr qint64 size = 40 * 1024 * 1024;
    QFile file(sparseFile(m_dir, size));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ServiceSettings settings;
    settings.transferTimeoutMs = 3000;
    settings.requestDeadlineMs = 300;
    ServiceHttp http(m_network, settings, m_clock);

    const Sent sent =
        send(http, QUrl(QString("http://127.0.0.1:%1/vBox/Upload/u/p").arg(server.port())), file);
    if (slow) {
        QCOMPARE(sent.response.status, 200);
        QCOMPARE(sent.response.error, QString());
        QCOMPARE(server.bodyBytesRead(), size);
        QCOMPARE(sent.progress.last(), size);
    } else {
        QVERIFY(!sent.response.answered());
        QCOMPARE(sent.response.error, QString("Die Verbindung ist unterbrochen: 3 s lang wurden "
                                              "keine Daten übertragen."));
        QVERIFY(server.bodyBytesRead() < size);
    }
}

QTEST_GUILESS_MAIN(StreamUploadTest)
#include "tst_stream_upload.moc"
