/*
 * Holds whether the take-over button is offered; only a real change emits stateChanged.
 */
#include "ZWUebernahmeCubit.h"

ZWUebernahmeCubit::ZWUebernahmeCubit(QObject* parent) : QObject(parent) {}

void ZWUebernahmeCubit::updateZWBtnState(bool offered)
{
    if (m_state == offered) {
        return;
    }
    m_state = offered;
    emit stateChanged(offered);
}

#include "moc_ZWUebernahmeCubit.cpp"
