#pragma once

#include "records/LSResponse.h"
#include "views/shared/TableSort.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// The property list for QML; it shares the decoded answer instead of copying rows. Rows can be
// sorted in place by the table's rule; a new answer shows its rows in the order
// received, while the sort column and flag stay as they are.
class LSListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by GetLSBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // The marked sort column (Column) and the direction flag of the table header.
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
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
        ZeitraumRole
    };
    enum Column { AdresseColumn = 0, NrColumn = 1 };
    Q_ENUM(Column)

    using QAbstractListModel::QAbstractListModel;

    void setResponse(std::shared_ptr<const LSResponse> response);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The record shown in a row, nullptr outside the rows.
    const LSModel* at(int row) const;
    // Every role of a row by its name (absent fields undefined); {} outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;

    int sortColumn() const { return m_sort.column; }
    bool sortAscending() const { return m_sort.flag; }
    // A tap on a column header: the rule, then the rows are sorted.
    Q_INVOKABLE void tapHeader(int column);
    // Address column by strasse, number column by nr, text order; no secondary key.
    Q_INVOKABLE void sort(int column, bool ascending);

signals:
    void countChanged();
    void sortChanged();

private:
    std::shared_ptr<const LSResponse> m_response;
    std::vector<int> m_rows;
    TableSort m_sort;
};
