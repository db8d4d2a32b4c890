#pragma once

#include "views/box/bloc/BLERequestRunningState.h"
#include "views/box/bloc/PublishedState.h"

#include <QCoro/QCoroTask>
#include <QObject>

// Holds whether a screen's command to its box is still running, for the screens of that box
// (BoxSession).
class BLERequestRunningCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BLERequestRunningState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool requestRunning READ requestRunning NOTIFY stateChanged)
public:
    explicit BLERequestRunningCubit(QObject* parent = nullptr);

    BLERequestRunningState state() const { return m_state.current(); }
    bool requestRunning() const { return m_state.current().requestRunning; }

    // Takes effect before the task is returned; awaiting it is optional.
    QCoro::Task<> updateRequestRunning(bool value);

signals:
    void stateChanged();

private:
    PublishedState<BLERequestRunningState> m_state{BLERequestRunningState{}};
};
