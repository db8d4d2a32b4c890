#pragma once

#include "views/box/model/MontageRow.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The rows of the "Montage" tab, in the order drawn, as MontageListState feeds them.
class ZaehlerMontageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by MontageListState")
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

    using QAbstractListModel::QAbstractListModel;

    // Another list: the view builds its rows anew.
    void setRows(QList<MontageRow> rows);
    // New values for the rows shown; the view keeps its rows, and a hint field its focus. Rows
    // of another count are another list.
    void updateRows(QList<MontageRow> rows);
    // New values for one row; `roles` empty means all of them.
    void updateRow(int row, MontageRow value, const QList<int>& roles = {});

    // The signal image of a measured level (MeterDisplay::signalLevel): none, strong (110 or
    // less) or weak.
    static QString rssiImage(const std::optional<qint64>& rssi);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<MontageRow> m_rows;
};
