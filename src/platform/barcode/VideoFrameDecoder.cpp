#include "platform/barcode/VideoFrameDecoder.h"

#include "platform/barcode/QrImageDecoder.h"

#include <QImage>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

VideoFrameDecoder::VideoFrameDecoder(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &VideoFrameDecoder::takeResult);
}

VideoFrameDecoder::~VideoFrameDecoder()
{
    // The worker holds only its own copy of the frame; its result has nobody left to take it.
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void VideoFrameDecoder::setVideoSink(QVideoSink* sink)
{
    disconnect(m_frames);
    m_sink = sink;
    if (sink) {
        m_frames =
            connect(sink, &QVideoSink::videoFrameChanged, this, &VideoFrameDecoder::takeFrame);
    }
}

void VideoFrameDecoder::restart()
{
    m_found = false;
}

void VideoFrameDecoder::takeFrame(const QVideoFrame& frame)
{
    if (m_found || !frame.isValid()) {
        return;
    }
    // Busy until the result is taken here, so a frame never waits for a worker.
    if (m_busy) {
        ++m_dropped;
        return;
    }
    m_busy = true;
    // The frame is shared, not copied: the worker maps and converts it.
    m_watcher.setFuture(QtConcurrent::run([frame] { return decodeAnyBarcode(frame.toImage()); }));
}

void VideoFrameDecoder::takeResult()
{
    m_busy = false;
    ++m_decoded;
    const std::optional<QString> code = m_watcher.result();
    if (code && !m_found) {
        m_found = true;
        emit codeFound(*code);
    }
}

#include "moc_VideoFrameDecoder.cpp"
