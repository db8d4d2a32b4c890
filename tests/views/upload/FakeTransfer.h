#pragma once

#include "upload/FileTransfer.h"

#include <QList>
#include <QTimer>

// A transfer that reports the given percentages and then the given outcome, on the event loop
// as the real one does.
class FakeTransfer : public FileTransfer
{
    Q_OBJECT
public:
    FakeTransfer(QList<int> percents, TransferOutcome outcome, QObject* parent = nullptr)
        : FileTransfer(parent), m_percents(std::move(percents)), m_outcome(outcome)
    {}

    void start(const QString&, const QString&) override
    {
        m_running = true;
        QTimer::singleShot(0, this, [this] {
            for (const int percent : std::as_const(m_percents)) {
                emit progressChanged(percent);
            }
            m_running = false;
            emit finished(m_outcome);
        });
    }
    void cancel() override {}
    bool running() const override { return m_running; }

private:
    QList<int> m_percents;
    TransferOutcome m_outcome;
    bool m_running = false;
};
