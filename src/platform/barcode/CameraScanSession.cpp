/*
 * Runs one camera scan at a time: begin stores the request and rearms the decoder, the page
 * attaches its video sink, and the first decoded code or a cancel goes through end, which detaches
 * the sink and emits finished.
 */
#include "platform/barcode/CameraScanSession.h"

#include <QVideoSink>

CameraScanSession::CameraScanSession(QObject* parent) : QObject(parent)
{
    connect(&m_decoder, &VideoFrameDecoder::codeFound, this,
            [this](const QString& code) { end(code); });
}

QString CameraScanSession::scanLineColor() const
{
    return m_request.scanLineColor.isEmpty() ? QStringLiteral("#f9b816") : m_request.scanLineColor;
}

bool CameraScanSession::begin(const BarcodeScanner::Request& request)
{
    if (m_active) {
        return false;
    }
    m_request = request;
    m_decoder.restart();
    m_active = true;
    emit activeChanged();
    return true;
}

void CameraScanSession::attachSink(QObject* videoSink)
{
    m_decoder.setVideoSink(qobject_cast<QVideoSink*>(videoSink));
}

void CameraScanSession::cancel()
{
    end(std::nullopt);
}

void CameraScanSession::end(const std::optional<QString>& code)
{
    // Guards against a code arriving after a cancel, or a second cancel, so finished is emitted
    // once per begin.
    if (!m_active) {
        return;
    }
    m_active = false;
    m_decoder.setVideoSink(nullptr);
    emit activeChanged();
    emit finished(code);
}

#include "moc_CameraScanSession.cpp"
