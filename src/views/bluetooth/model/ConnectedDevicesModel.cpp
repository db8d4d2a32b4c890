/*
 * Holds one row per device, each pairing the device with a connected flag, and offers them to QML
 * under the roles name, deviceId and connected. setDevices replaces all rows at once, reading each
 * device's state from the central at that moment; takeDeviceState, fed by the central's state
 * signal, then updates single rows in place. count follows the row count and is signalled only
 * when the size changes.
 */
#include "views/bluetooth/model/ConnectedDevicesModel.h"

#include <algorithm>

ConnectedDevicesModel::ConnectedDevicesModel(BleCentral* central, QObject* parent)
    : QAbstractListModel(parent), m_central(central)
{
    // Without a central no state updates arrive, and every row's connected flag stays false.
    if (central) {
        connect(central, &BleCentral::deviceStateChanged, this,
                &ConnectedDevicesModel::takeDeviceState);
    }
}

void ConnectedDevicesModel::setDevices(const QList<BleDevice>& devices)
{
    // The two-range std::equal also compares lengths, and it compares only id and name, so a list
    // differing only in connection state causes no reset; that state arrives through
    // takeDeviceState instead.
    const bool same = std::equal(devices.begin(), devices.end(), m_rows.begin(), m_rows.end(),
                                 [](const BleDevice& d, const Row& r) {
                                     return d.id == r.device.id && d.name == r.device.name;
                                 });
    if (same) {
        return; // asked every 2 s: the list stays put unless it changed
    }
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows.clear();
    for (const BleDevice& device : devices) {
        // A null or already destroyed central reads as not connected.
        const bool connected =
            m_central && m_central->deviceState(device.id) == BleCentral::DeviceState::Connected;
        m_rows.append({device, connected});
    }
    endResetModel();
    // Example: three rows replaced by three other rows reset the view but emit no countChanged.
    if (before != int(m_rows.size())) {
        emit countChanged();
    }
}

void ConnectedDevicesModel::takeDeviceState(const QString& deviceId, BleCentral::DeviceState state)
{
    // The loop does not stop at the first match, so every row with that id is updated.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].device.id == deviceId) {
            m_rows[i].connected = state == BleCentral::DeviceState::Connected;
            // Only the connected role is named, so views refresh just that value.
            emit dataChanged(index(i), index(i), {ConnectedRole});
        }
    }
}

int ConnectedDevicesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ConnectedDevicesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.device.name;
    case DeviceIdRole:
        return row.device.id;
    case ConnectedRole:
        return row.connected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectedDevicesModel::roleNames() const
{
    return {{NameRole, "name"}, {DeviceIdRole, "deviceId"}, {ConnectedRole, "connected"}};
}

#include "moc_ConnectedDevicesModel.cpp"
