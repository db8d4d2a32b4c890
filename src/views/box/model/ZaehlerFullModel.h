#pragma once

#include "box/records/ZaehlerBoxModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The "Geräte-Liste" tab: the box's installation list with the values it reports, read-only.
// What the box does not report, or reports as missing, shows as "---".
class ZaehlerFullModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by BleDeviceState")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        NrRole = Qt::UserRole + 1,
        HerstellerRole,
        TypRole,
        HinweisRole,
        SignalRole,
        WertRole
    };

    using QAbstractListModel::QAbstractListModel;

    void setList(SharedZaehlerBoxList list);

    // A value as the box list shows it: 12.0 stays "12.0".
    static QString wertText(double wert);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    SharedZaehlerBoxList m_list;
};
