/*
 * Publishes the installation list, emitting stateChanged only when PublishedState reports a
 * change.
 */
#include "views/box/bloc/HinweisCubit.h"

HinweisCubit::HinweisCubit(QObject* parent) : QObject(parent) {}

QCoro::Task<> HinweisCubit::updateMontageList(SharedZaehlerBoxList montageList)
{
    if (m_state.publish(m_state.current().copyWith(std::move(montageList)))) {
        emit stateChanged();
    }
    co_return;
}

#include "moc_HinweisCubit.cpp"
