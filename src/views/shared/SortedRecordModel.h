#pragma once

#include "views/shared/TableSort.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// What every record list offers QML beside its roles: the row count and the table header's
// sort state. The records and their order live in SortedRecordList.
class SortedRecordModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the record lists")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The marked sort column and the direction flag of the table header.
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }
    int sortColumn() const { return m_sort.column; }
    bool sortAscending() const { return m_sort.flag; }
    // A tap on a column header: the rule, then the rows are sorted.
    Q_INVOKABLE void tapHeader(int column);
    // Sorts the rows by the column's rule; stable, no secondary key.
    Q_INVOKABLE virtual void sort(int column, bool ascending) = 0;

signals:
    void countChanged();
    void sortChanged();

private:
    TableSort m_sort;
};
