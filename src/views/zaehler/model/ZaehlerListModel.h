#pragma once

#include "records/ZaehlerModel.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// A flat's or a property's meters for QML; it shares the decoded list instead of copying rows.
// The text roles carry the texts of the meter cards.
class ZaehlerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by GetZaehlerBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // True while the list holds a property's own meters: "Neu" and the value in full.
    Q_PROPERTY(bool propertyMeters READ propertyMeters NOTIFY propertyMetersChanged)
public:
    enum Role {
        IdentRole = Qt::UserRole + 1,
        NrRole,
        ZNrRole,
        TypRole,
        RaumRole,
        NeuRole,
        DatumRole,
        StatusRole,
        // raum, "---" when absent or ""
        RaumTextRole,
        // nr as decimal text, "---" when absent
        NrTextRole,
        // zNr and typ, "---" when absent or ""
        ZNrTextRole,
        TypTextRole,
        // datum, "Null" when absent
        DatumTextRole,
        // "Wert" (flat meters) or "Neu" (property meters)
        WertLabelRole,
        // neu: flat meters rounded to 3 decimals, property meters in full; "," as separator
        WertTextRole
    };

    using QAbstractListModel::QAbstractListModel;

    // owner keeps the list alive (a ZaehlerResponse or LSZaehlerResponse).
    void setMeters(std::shared_ptr<const void> owner, const std::vector<ZaehlerModel>* meters);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool propertyMeters() const { return m_propertyMeters; }
    void setPropertyMeters(bool propertyMeters);

    const ZaehlerModel* at(int row) const;
    // Every role of a row by its name (absent fields undefined); {} outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();
    void propertyMetersChanged();

private:
    std::shared_ptr<const void> m_owner;
    const std::vector<ZaehlerModel>* m_meters = nullptr;
    bool m_propertyMeters = false;
};
