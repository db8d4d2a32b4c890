#pragma once

#include "service/ReadingWrite.h"
#include "service/WriteResult.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

class Repository;

// A reading write that runs on its own, owned by nobody on the screen: closing the screen that
// started it neither cancels it nor loses its result. Whoever still cares awaits it.
class PendingWrite : public QObject
{
    Q_OBJECT
public:
    // Starts the write at once; the value is journalled before this returns.
    static std::shared_ptr<PendingWrite> start(std::unique_ptr<Repository> repository,
                                               ReadingWrite write);

    const ReadingWrite& write() const { return m_write; }
    bool finished() const { return m_finished; }
    const WriteResult& result() const { return m_result; }
    // Completes with the result, at once when it is already there.
    QCoro::Task<WriteResult> wait();

signals:
    void done(const WriteResult& result);

private:
    explicit PendingWrite(ReadingWrite write) : m_write(std::move(write)) {}
    static QCoro::Task<> run(std::unique_ptr<Repository> repository,
                             std::shared_ptr<PendingWrite> pending);

    ReadingWrite m_write;
    WriteResult m_result;
    bool m_finished = false;
};
