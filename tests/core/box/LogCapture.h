#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Collects the log lines written while it exists, so tests can check what was logged. The
// lines still reach the console.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    const QStringList& lines() const { return m_lines; }
    int count(const QString& fragment) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
