#pragma once

#include "views/box/bloc/BLEisZaehlerScanningState.h"
#include "views/box/bloc/PublishedState.h"

#include <QCoro/QCoroTask>
#include <QObject>

// Holds whether the dashboard may poll its box's scan count, for the screens of that box
// (BoxSession).
class BLEisZaehlerScanningCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BLEisZaehlerScanningState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isZaehlerScanning READ isZaehlerScanning NOTIFY stateChanged)
public:
    explicit BLEisZaehlerScanningCubit(QObject* parent = nullptr);

    BLEisZaehlerScanningState state() const { return m_state.current(); }
    bool isZaehlerScanning() const { return m_state.current().isZaehlerScanning; }

    // Takes effect before the task is returned; awaiting it is optional.
    QCoro::Task<> updateScanning(bool value);

signals:
    void stateChanged();

private:
    PublishedState<BLEisZaehlerScanningState> m_state{BLEisZaehlerScanningState{}};
};
