/*
 * While a LogCapture exists, Qt's message handler is replaced by one that stores every message
 * text in that capture and passes it on to the handler installed before it.
 */
#include "LogCapture.h"

namespace {
// Points at the most recently constructed capture, since the static handler has no other way to
// reach it.
LogCapture* active = nullptr;
} // namespace

LogCapture::LogCapture()
{
    active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    active = nullptr;
}

int LogCapture::count(const QString& fragment) const
{
    // Counts lines containing the fragment, so a line containing it twice counts once.
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const QString& line) {
        return line.contains(fragment);
    }));
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (active) {
        active->m_lines.append(text);
        if (active->m_previous) {
            active->m_previous(type, context, text);
        }
    }
}
