#pragma once

#include "views/box/bloc/HinweisState.h"
#include "views/box/bloc/PublishedState.h"

#include <QCoro/QCoroTask>
#include <QObject>

// Holds the installation list's meters of one box for its device screen and installation list.
// Handing back the same list after changing it in place notifies nobody: the installation
// list redraws itself in that case.
class HinweisCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(HinweisState state READ state NOTIFY stateChanged)
public:
    explicit HinweisCubit(QObject* parent = nullptr);

    HinweisState state() const { return m_state.current(); }

    // Takes effect before the task is returned; a null list keeps the current one.
    QCoro::Task<> updateMontageList(SharedZaehlerBoxList montageList);

signals:
    void stateChanged();

private:
    PublishedState<HinweisState> m_state{HinweisState{}};
};
