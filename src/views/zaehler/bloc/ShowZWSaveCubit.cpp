/*
 * One flag for the save button, hidden at first, emitted only on a real change.
 */
#include "ShowZWSaveCubit.h"

ShowZWSaveCubit::ShowZWSaveCubit(QObject* parent) : QObject(parent) {}

void ShowZWSaveCubit::showZWBtn(bool show)
{
    if (m_state == show) {
        return;
    }
    m_state = show;
    emit stateChanged(show);
}

#include "moc_ShowZWSaveCubit.cpp"
