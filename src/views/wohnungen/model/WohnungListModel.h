#pragma once

#include "records/WohnungResponse.h"
#include "views/shared/FlatRow.h"
#include "views/shared/SortedRecordList.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

// The flat list for QML; rows can be sorted in place by the table's rule.
class WohnungListModel : public SortedRecordList<WohnungModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by GetWohnungBloc")
    // The property's figure over all its flats ("12/20"); "" while a flat's meters are unknown.
    Q_PROPERTY(QString totalProgress READ totalProgress NOTIFY factsChanged)
public:
    enum Role {
        IdentRole = Qt::UserRole + 1,
        NrRole,
        LageRole,
        NutzerRole,
        StatusRole,
        // nr as decimal text, "" when absent
        NrTextRole,
        // nutzer, "Null" when absent
        NutzerTextRole,
        // "3/5": meters read within the window; "" when not known
        ProgressRole
    };
    enum Column { NrColumn = 0, LageColumn = 1, NutzerColumn = 2 };
    Q_ENUM(Column)

    using SortedRecordList::SortedRecordList;

    void setResponse(std::shared_ptr<const WohnungResponse> response);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The flat shown in a row; an invalid row outside the rows.
    Q_INVOKABLE FlatRow rowAt(int row) const;
    QString totalProgress() const;

protected:
    QList<int> factRoles() const override { return {ProgressRole}; }
    // "Nr." numeric (absent first), "Lage" and "Aktueller Nutzer" by text (absent as "").
    int compare(const WohnungModel& a, const WohnungModel& b, int column) const override;
};
