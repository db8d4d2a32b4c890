#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it exists, from any thread (the SFTP upload logs from
// its worker), so tests can check what was logged and what never appears. The lines still
// reach the console. One capture at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }
    int count(const QString& fragment) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
