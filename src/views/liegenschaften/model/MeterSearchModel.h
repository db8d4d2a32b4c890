/*
 * Declares a flat list model over the hits: rows exist only at the top level, count mirrors
 * rowCount, and countChanged fires after each setHits. rowAt hands QML a value copy of a hit.
 */
#pragma once

#include "service/MeterSearch.h"
#include "views/liegenschaften/model/MeterHitRow.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The meters a number search found, each with its property, flat and room.
class MeterSearchModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by MeterSearchState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        TypRole,
        RaumRole,
        // "1001 · Lindenstraße 12, 10969 Berlin"
        PropertyRole,
        // "Wohnung 2 · 1. OG links", or "Liegenschaftszähler"
        PlaceRole
    };

    using QAbstractListModel::QAbstractListModel;

    // Takes the hits by value and replaces every earlier row.
    void setHits(std::vector<MeterHit> hits);
    int count() const { return rowCount(); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Out-of-range rows give a row with valid false.
    Q_INVOKABLE MeterHitRow rowAt(int row) const;

signals:
    void countChanged();

private:
    std::vector<MeterHit> m_hits;
};
