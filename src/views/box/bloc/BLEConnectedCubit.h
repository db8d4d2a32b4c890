#pragma once

#include "views/box/bloc/BLEConnectedState.h"
#include "views/box/bloc/PublishedState.h"

#include <QCoro/QCoroTask>
#include <QObject>

class BoxProtocol;

// Holds whether its box is connected, for the screens of that box (BoxSession).
class BLEConnectedCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BLEConnectedState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY stateChanged)
public:
    explicit BLEConnectedCubit(QObject* parent = nullptr);

    BLEConnectedState state() const { return m_state.current(); }
    bool isConnected() const { return m_state.current().isConnected; }
    // Keeps the protocol's connection mirror equal to this state from now on.
    void mirrorInto(BoxProtocol& protocol) const;

    // Takes effect before the task is returned; awaiting it is optional.
    QCoro::Task<> updateBLEConnection(bool value);

signals:
    void stateChanged();

private:
    PublishedState<BLEConnectedState> m_state{BLEConnectedState{}};
};
