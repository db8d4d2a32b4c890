#include "views/box/bloc/BLEConnectedCubit.h"

BLEConnectedCubit::BLEConnectedCubit(QObject* parent) : QObject(parent) {}

QCoro::Task<> BLEConnectedCubit::updateBLEConnection(bool value)
{
    if (m_state.publish(m_state.current().copyWith(value))) {
        emit stateChanged();
    }
    co_return;
}
