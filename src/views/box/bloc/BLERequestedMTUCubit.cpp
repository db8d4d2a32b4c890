/*
 * Publishes whether the MTU was asked for on the current connection.
 */
#include "views/box/bloc/BLERequestedMTUCubit.h"

BLERequestedMTUCubit::BLERequestedMTUCubit(QObject* parent) : QObject(parent) {}

QCoro::Task<> BLERequestedMTUCubit::updateMTU(bool value)
{
    // stateChanged is emitted only when publish reports a change.
    if (m_state.publish(m_state.current().copyWith(value))) {
        emit stateChanged();
    }
    co_return;
}

#include "moc_BLERequestedMTUCubit.cpp"
