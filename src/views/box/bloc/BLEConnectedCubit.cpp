/*
 * Publishes the box's connected flag and can keep a BoxProtocol's connection mirror in step with
 * it.
 */
#include "views/box/bloc/BLEConnectedCubit.h"

#include "box/BoxProtocol.h"

BLEConnectedCubit::BLEConnectedCubit(QObject* parent) : QObject(parent) {}

QCoro::Task<> BLEConnectedCubit::updateBLEConnection(bool value)
{
    // stateChanged is emitted only when publish reports that the new state took effect.
    if (m_state.publish(m_state.current().copyWith(value))) {
        emit stateChanged();
    }
    co_return;
}

void BLEConnectedCubit::mirrorInto(BoxProtocol& protocol) const
{
    protocol.setBleConnected(isConnected());
    // The connection ends once either the cubit or the protocol is destroyed, since the protocol
    // is the context.
    connect(this, &BLEConnectedCubit::stateChanged, &protocol,
            [this, &protocol] { protocol.setBleConnected(isConnected()); });
}

#include "moc_BLEConnectedCubit.cpp"
