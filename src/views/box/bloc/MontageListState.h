#pragma once

#include "box/records/ZaehlerBoxModel.h"
#include "views/box/bloc/BoxCommandQueue.h"
#include "views/box/bloc/BoxScreenServices.h"
#include "views/box/model/ZaehlerMontageModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The "Montage" tab: the meters of the installation list holder, ordered in place and shown
// from the list's end. A tap marks a meter for the box or takes it off; a hint edit stores the
// hint on the box. Each change goes to the box at once through the tab's own queue; the rows
// show the change without waiting for the box.
class MontageListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by BleDeviceState")
    Q_PROPERTY(ZaehlerMontageModel* rows READ rows CONSTANT)
public:
    MontageListState(BoxScreenServices services, QString deviceId, QObject* parent = nullptr);

    ZaehlerMontageModel* rows() { return &m_rows; }
    // The entry drawn in that row (rows run from the list's end to its start).
    ZaehlerBoxPtr entryAt(int row) const;
    // The commands not ended yet.
    int pendingCommands() const { return m_queue.pendingCount(); }

    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void submitHint(int row, const QString& text);

private:
    void takeList();
    QList<MontageRow> shownRows() const;
    QString installedNumbers() const;
    void queueCommand(quint8 commandId, QString input);
    QCoro::Task<> sendCommand(quint8 commandId, QString input);

    BoxScreenServices m_services;
    QString m_deviceId;
    SharedZaehlerBoxList m_list;
    QString m_lastHint;
    ZaehlerMontageModel m_rows;
    // Last: goes first, so no command starts while the rest is taken down.
    BoxCommandQueue m_queue;
};
