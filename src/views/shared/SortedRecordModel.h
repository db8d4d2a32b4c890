#pragma once

#include "views/shared/ListRowFacts.h"
#include "views/shared/TableSort.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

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

    // Where the rows' progress figures and offline marks come from; none shows none.
    void setRowFacts(std::shared_ptr<ListRowFacts> facts) { m_facts = std::move(facts); }
    // Reads the figures and marks afresh: a reading was saved or a property prepared while
    // the list was out of sight.
    void refreshFacts();

signals:
    void countChanged();
    void sortChanged();
    void factsChanged();

protected:
    ListRowFacts* rowFacts() const { return m_facts.get(); }
    // New rows: their figures and marks are read when shown.
    void forgetFacts()
    {
        if (m_facts) {
            m_facts->forget();
        }
    }
    // The roles worked out from the facts.
    virtual QList<int> factRoles() const { return {}; }

private:
    TableSort m_sort;
    std::shared_ptr<ListRowFacts> m_facts;
};
