#pragma once

#include "records/WohnungResponse.h"
#include "views/shared/TableSort.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// The flat list for QML; it shares the decoded answer instead of copying rows. Rows can be
// sorted in place by the table's rule; a new answer shows its rows in the
// order received, while the sort column and flag stay as they are.
class WohnungListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by GetWohnungBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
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
        NutzerTextRole
    };
    enum Column { NrColumn = 0, LageColumn = 1, NutzerColumn = 2 };
    Q_ENUM(Column)

    using QAbstractListModel::QAbstractListModel;

    void setResponse(std::shared_ptr<const WohnungResponse> response);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const WohnungModel* at(int row) const;
    // Every role of a row by its name (absent fields undefined); {} outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;

    int sortColumn() const { return m_sort.column; }
    bool sortAscending() const { return m_sort.flag; }
    Q_INVOKABLE void tapHeader(int column);
    // "Nr." numeric (absent first), "Lage" and "Aktueller Nutzer" by text (absent as "").
    Q_INVOKABLE void sort(int column, bool ascending);

signals:
    void countChanged();
    void sortChanged();

private:
    std::shared_ptr<const WohnungResponse> m_response;
    std::vector<int> m_rows;
    TableSort m_sort;
};
