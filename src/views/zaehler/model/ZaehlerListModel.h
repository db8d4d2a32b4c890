#pragma once

#include "views/zaehler/model/ZaehlerModel.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// A flat's or a property's meters for QML; it shares the decoded list instead of copying rows.
class ZaehlerListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        IdentRole = Qt::UserRole + 1,
        NrRole,
        ZNrRole,
        TypRole,
        RaumRole,
        NeuRole,
        DatumRole,
        StatusRole
    };

    using QAbstractListModel::QAbstractListModel;

    // owner keeps the list alive (a ZaehlerResponse or LSZaehlerResponse).
    void setMeters(std::shared_ptr<const void> owner, const std::vector<ZaehlerModel>* meters);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::shared_ptr<const void> m_owner;
    const std::vector<ZaehlerModel>* m_meters = nullptr;
};
