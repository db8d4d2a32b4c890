#pragma once

#include "records/ZaehlerModel.h"
#include "views/shared/MeterRow.h"
#include "views/shared/SortedRecordList.h"

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// A flat's or a property's meters for QML, in the order received. The text roles carry the
// texts of the meter cards.
class ZaehlerListModel : public SortedRecordList<ZaehlerModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by GetZaehlerBloc")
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

    using SortedRecordList::SortedRecordList;

    // owner keeps the list alive (a ZaehlerResponse or LSZaehlerResponse).
    void setMeters(std::shared_ptr<const void> owner, const std::vector<ZaehlerModel>* meters);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool propertyMeters() const { return m_propertyMeters; }
    void setPropertyMeters(bool propertyMeters);

    // The meter shown in a row; an invalid row outside the rows.
    Q_INVOKABLE MeterRow rowAt(int row) const;
    // The row showing the meter with this ident; -1 when none does.
    Q_INVOKABLE int rowOf(const QString& ident) const;

signals:
    void propertyMetersChanged();

private:
    QString wertLabel() const;

    bool m_propertyMeters = false;
};
