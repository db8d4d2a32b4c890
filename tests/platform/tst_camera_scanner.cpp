/*
 * Tests the camera barcode path without a camera: cameraFrame paints a Code 128 image with ZXing
 * and copies it into a QVideoFrame, which is pushed into a QVideoSink as a camera would push it.
 * CameraBarcodeScanner::scan opens a session whose decoder reads frames from the sink, and its
 * result arrives through a coroutine that keep awaits and records. The decoder test shows that
 * frames are decoded one at a time and those arriving meanwhile are dropped.
 */
#include "platform/barcode/CameraBarcodeScanner.h"
#include "platform/barcode/VideoFrameDecoder.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <cstring>
#include <memory>

namespace {

// A camera frame showing a Code 128 barcode of `text`, or a blank one.
QVideoFrame cameraFrame(const QString& text)
{
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!text.isEmpty()) {
        const auto matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128)
                                .setMargin(20)
                                .encode(text.toStdWString(), 400, 120);
        for (int y = 0; y < matrix.height(); ++y) {
            for (int x = 0; x < matrix.width(); ++x) {
                if (matrix.get(x, y)) {
                    // Dark modules are drawn at an offset of 40, 60; with the symbol requested at
                    // 400 x 120 that leaves 40 pixels at the sides and 60 above and below in the
                    // 480 x 240 image.
                    image.setPixel(40 + x, 60 + y, qRgb(0, 0, 0));
                }
            }
        }
    }
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRX8888));
    frame.map(QVideoFrame::WriteOnly);
    // Rows are copied one at a time because the frame's bytes per line need not equal the image's.
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y),
                    std::size_t(image.bytesPerLine()));
    }
    frame.unmap();
    return frame;
}

// The outer optional stays empty until the scan has finished; the inner one is empty when the scan
// ended without a code. The shared pointer keeps the result alive for as long as the running
// coroutine needs it.
QCoro::Task<> keep(QCoro::Task<std::optional<QString>> scan,
                   std::shared_ptr<std::optional<std::optional<QString>>> outcome)
{
    *outcome = co_await std::move(scan);
}

} // namespace

// The camera scanner's frame path, fed through a video sink as a camera would feed it.
class CameraScannerTest : public QObject
{
    Q_OBJECT
private slots:
    void frameWithCodeEndsScan();
    void framesWhileDecodingAreDropped();
    void cancelEndsWithNothing();
};

void CameraScannerTest::frameWithCodeEndsScan()
{
    CameraBarcodeScanner scanner;
    CameraScanSession* session = scanner.session();
    auto outcome = std::make_shared<std::optional<std::optional<QString>>>();
    BarcodeScanner::Request request;
    request.cancelLabel = QStringLiteral("Abbrechen");
    request.scanLineColor = QStringLiteral("#f9b816");
    keep(scanner.scan(request), outcome);
    QVERIFY(session->active());
    QCOMPARE(session->cancelLabel(), QStringLiteral("Abbrechen"));
    // A second scan while one is shown is refused.
    auto second = std::make_shared<std::optional<std::optional<QString>>>();
    keep(scanner.scan(request), second);
    // The refused scan completes with no code rather than staying pending.
    QTRY_VERIFY(second->has_value());
    QCOMPARE(**second, std::nullopt);

    QVideoSink sink;
    session->attachSink(&sink);
    sink.setVideoFrame(cameraFrame(QString()));
    // A blank frame is decoded without ending the session.
    QTRY_COMPARE(session->decoder().decodedFrames(), 1);
    QVERIFY(session->active());
    // A camera keeps sending frames; the one with the code ends the scan.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // A frame is pushed on every poll, since one arriving while the decoder is busy may be
            // dropped.
            sink.setVideoFrame(cameraFrame(QStringLiteral("12345678")));
            return outcome->has_value();
        }(),
        5000);
    QCOMPARE(**outcome, std::optional<QString>(QStringLiteral("12345678")));
    QVERIFY(!session->active());
}

void CameraScannerTest::framesWhileDecodingAreDropped()
{
    VideoFrameDecoder decoder;
    QSignalSpy found(&decoder, &VideoFrameDecoder::codeFound);
    QVideoSink sink;
    decoder.setVideoSink(&sink);
    // Thirty frames arrive before the GUI thread looks at any result.
    QList<QVideoFrame> frames;
    for (int i = 0; i < 30; ++i) {
        frames.append(cameraFrame(QStringLiteral("0012345678")));
    }
    for (const QVideoFrame& frame : std::as_const(frames)) {
        sink.setVideoFrame(frame);
    }
    // Of thirty frames pushed in a row only the first is decoded; the other 29 arrive while it is
    // busy and are dropped, so the code is reported once.
    QTRY_COMPARE(found.count(), 1);
    QCOMPARE(found.at(0).at(0).toString(), QStringLiteral("0012345678"));
    QCOMPARE(decoder.decodedFrames(), 1);
    QCOMPARE(decoder.droppedFrames(), 29);
    // Found once: later frames are not decoded until asked to look again.
    sink.setVideoFrame(cameraFrame(QStringLiteral("0012345678")));
    // 50 ms leaves time for a decode to happen; the count must still be 1.
    QTest::qWait(50);
    QCOMPARE(decoder.decodedFrames(), 1);
}

void CameraScannerTest::cancelEndsWithNothing()
{
    CameraBarcodeScanner scanner;
    auto outcome = std::make_shared<std::optional<std::optional<QString>>>();
    keep(scanner.scan({}), outcome);
    QVERIFY(scanner.session()->active());
    // Cancelling ends the pending scan with no code and closes the session.
    scanner.session()->cancel();
    QTRY_VERIFY(outcome->has_value());
    QCOMPARE(**outcome, std::nullopt);
    QVERIFY(!scanner.session()->active());
}

QTEST_MAIN(CameraScannerTest)
#include "tst_camera_scanner.moc"
