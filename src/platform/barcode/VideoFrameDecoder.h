#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QVideoFrame;
class QVideoSink;

// Decodes the frames a video sink receives, one at a time on a worker thread: frames that
// arrive while one is being decoded are dropped, so a fast camera never queues work up. The
// first code found is reported once, on the thread the decoder lives on.
class VideoFrameDecoder : public QObject
{
    Q_OBJECT
public:
    explicit VideoFrameDecoder(QObject* parent = nullptr);
    ~VideoFrameDecoder() override;

    void setVideoSink(QVideoSink* sink);
    // Starts looking again after a code was found.
    void restart();

    int droppedFrames() const { return m_dropped; }
    int decodedFrames() const { return m_decoded; }

signals:
    void codeFound(const QString& code);

private:
    void takeFrame(const QVideoFrame& frame);
    void takeResult();

    QPointer<QVideoSink> m_sink;
    QMetaObject::Connection m_frames;
    QFutureWatcher<std::optional<QString>> m_watcher;
    bool m_busy = false;
    bool m_found = false;
    int m_dropped = 0;
    int m_decoded = 0;
};
