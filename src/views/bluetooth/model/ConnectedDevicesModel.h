/*
 * Declares the list model of connected devices, which keeps a guarded pointer to the central and
 * rows of device plus connected flag.
 */
#pragma once

#include "system/BleCentral.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The devices the system holds connected, each with whether its own state says connected
// (which shows its "Trennen" button).
class ConnectedDevicesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by FindDevicesState")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    // Roles start above Qt::UserRole so they cannot clash with Qt's own roles.
    enum Role { NameRole = Qt::UserRole + 1, DeviceIdRole, ConnectedRole };

    explicit ConnectedDevicesModel(BleCentral* central, QObject* parent = nullptr);

    void setDevices(const QList<BleDevice>& devices);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // Receives the central's per-device state changes and updates matching rows.
    void takeDeviceState(const QString& deviceId, BleCentral::DeviceState state);

    struct Row
    {
        BleDevice device;
        bool connected = false;
    };
    // QPointer becomes null once the central is destroyed, which the source checks before asking
    // for a device state.
    QPointer<BleCentral> m_central;
    QList<Row> m_rows;
};
