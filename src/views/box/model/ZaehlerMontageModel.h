#pragma once

#include "box/SerialJobQueue.h"
#include "box/records/ZaehlerBoxModel.h"
#include "views/box/bloc/BoxScreenServices.h"

#include <QAbstractListModel>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

// The "Montage" tab: the meters of the installation list holder, ordered in place and shown
// from the list's end. A tap marks a meter for the box or takes it off; a hint edit stores the
// hint on the box. Each change goes to the box at once through the tab's own queue; the screen
// shows the change without waiting for the box.
class ZaehlerMontageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by BleDeviceState")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        NrRole = Qt::UserRole + 1,
        TypRole,
        HerstellerRole,
        RssiRole,
        RssiImageRole,
        SavedRole,
        RowColorRole,
        TextColorRole,
        HinweisRole
    };

    ZaehlerMontageModel(BoxScreenServices services, QString deviceId, QObject* parent = nullptr);

    // The entry drawn in that row (rows run from the list's end to its start).
    ZaehlerBoxPtr entryAt(int row) const;
    // The signal image of a measured level (MeterDisplay::signalLevel): none, strong (110 or
    // less) or weak.
    static QString rssiImage(const std::optional<qint64>& rssi);

    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void submitHint(int row, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void takeList();
    QString installedNumbers() const;
    void queueCommand(quint8 commandId, QString input);
    QCoro::Task<> bleCreateAndDeleteZaehler(quint8 commandId, QString input);

    BoxScreenServices m_services;
    QString m_deviceId;
    SharedZaehlerBoxList m_list;
    QString m_lastHint;
    SerialJobQueue m_queue;
};
