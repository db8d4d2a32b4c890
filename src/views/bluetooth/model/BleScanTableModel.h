#pragma once

#include "system/BleTypes.h"
#include "views/shared/TableSort.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The scan table of the discovery screen: the named results of the running or last scan in
// the order found, until a header tap sorts them. The next scan result replaces the rows, so
// a sort holds only until then.
class BleScanTableModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by FindDevicesState")
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, DeviceIdRole, RssiRole };
    enum Column { Pegel = 0, Seriennummer = 1 };

    using QAbstractListModel::QAbstractListModel;

    // Keeps the results with a device name, in their order.
    void setResults(const QList<BleScanResult>& results);
    const QList<BleScanResult>& rows() const { return m_rows; }

    int sortColumn() const { return m_sort.column; }
    bool sortAscending() const { return m_ascending; }
    // "Pegel" sorts by signal level as integers, "Seriennummer" by the name as text.
    Q_INVOKABLE void tapHeader(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sortChanged();
    void countChanged();

private:
    QList<BleScanResult> m_rows;
    TableSort m_sort;
    bool m_ascending = true;
};
