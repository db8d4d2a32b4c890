#pragma once

#include "records/LSResponse.h"
#include "views/shared/PropertyRow.h"
#include "views/shared/SortedRecordList.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

// The property list for QML; rows can be sorted in place by the table's rule.
class LSListModel : public SortedRecordList<LSModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by GetLSBloc")
public:
    enum Role {
        NrRole = Qt::UserRole + 1,
        IdentRole,
        StrasseRole,
        PlzRole,
        OrtRole,
        StatusRole,
        HatZaehlerLSRole,
        HatBoxDPRole,
        AbrVonRole,
        AbrBisRole,
        // plz + " " + ort, absent parts as ""
        PlzOrtRole,
        // abrVon + " - " + abrBis, absent parts as ""
        ZeitraumRole,
        // "12/20": meters read within the window; "" when not known
        ProgressRole,
        // "Offline verfügbar · Stand …"; "" when never prepared
        OfflineMarkRole,
        // "offline 16.12. 09:14", for the narrow column
        OfflineMarkShortRole
    };
    enum Column { AdresseColumn = 0, NrColumn = 1 };
    Q_ENUM(Column)

    using SortedRecordList::SortedRecordList;

    void setResponse(std::shared_ptr<const LSResponse> response);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The property shown in a row; an invalid row outside the rows.
    Q_INVOKABLE PropertyRow rowAt(int row) const;

protected:
    QList<int> factRoles() const override
    {
        return {ProgressRole, OfflineMarkRole, OfflineMarkShortRole};
    }
    // Address column by strasse, number column by nr, text order.
    int compare(const LSModel& a, const LSModel& b, int column) const override;

private:
    // A progress or mark role's text; "" without facts.
    QString factOf(const LSModel& property, int role) const;
};
