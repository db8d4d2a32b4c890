/*
 * Publishes whether a screen's box command is still running.
 */
#include "views/box/bloc/BLERequestRunningCubit.h"

BLERequestRunningCubit::BLERequestRunningCubit(QObject* parent) : QObject(parent) {}

QCoro::Task<> BLERequestRunningCubit::updateRequestRunning(bool value)
{
    // stateChanged is emitted only when publish reports that the new state took effect.
    if (m_state.publish(m_state.current().copyWith(value))) {
        emit stateChanged();
    }
    co_return;
}

#include "moc_BLERequestRunningCubit.cpp"
