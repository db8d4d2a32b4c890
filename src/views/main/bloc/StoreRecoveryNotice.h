#pragma once

#include "store/StoreRecovery.h"

#include <QObject>
#include <QString>

// What the reader is told once at start when the local store was damaged and made anew: how
// many waiting readings were carried over, how many could not be read, that the damaged file
// is kept. Empty when the store opened as it was.
class StoreRecoveryNotice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    explicit StoreRecoveryNotice(QObject* parent = nullptr);

    // After a recovery: what became of the waiting readings (queued and in flight).
    void report(StoreRecovery::Counts waiting);
    QString text() const { return m_text; }
    // The reader closed the dialog; it is not shown again in this run.
    Q_INVOKABLE void acknowledge();

    static QString textFor(StoreRecovery::Counts waiting);

signals:
    void changed();

private:
    QString m_text;
};
