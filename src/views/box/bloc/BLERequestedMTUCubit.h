#pragma once

#include "views/box/bloc/BLERequestedMTUState.h"
#include "views/box/bloc/PublishedState.h"

#include <QCoro/QCoroTask>
#include <QObject>

// Holds whether the MTU has been asked for on its box's current connection, for the screens of
// that box (BoxSession).
class BLERequestedMTUCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BLERequestedMTUState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool mtuRequested READ mtuRequested NOTIFY stateChanged)
public:
    explicit BLERequestedMTUCubit(QObject* parent = nullptr);

    BLERequestedMTUState state() const { return m_state.current(); }
    bool mtuRequested() const { return m_state.current().mtuRequested; }

    // Takes effect before the task is returned; awaiting it is optional.
    QCoro::Task<> updateMTU(bool value);

signals:
    void stateChanged();

private:
    PublishedState<BLERequestedMTUState> m_state{BLERequestedMTUState{}};
};
