/*
 * Publishes whether the dashboard may poll the box's scan count.
 */
#include "views/box/bloc/BLEisZaehlerScanningCubit.h"

BLEisZaehlerScanningCubit::BLEisZaehlerScanningCubit(QObject* parent) : QObject(parent) {}

QCoro::Task<> BLEisZaehlerScanningCubit::updateScanning(bool value)
{
    // stateChanged is emitted only when publish reports that the new state took effect.
    if (m_state.publish(m_state.current().copyWith(value))) {
        emit stateChanged();
    }
    co_return;
}

#include "moc_BLEisZaehlerScanningCubit.cpp"
