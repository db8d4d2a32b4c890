#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rows of one doughnut chart: label, value and, for the type chart, the colour of the
// segment (invalid: the chart's own palette).
class ChartRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by BoxDashboardState")
    Q_PROPERTY(int count READ rowCount NOTIFY rowsChanged)
    Q_PROPERTY(qint64 sum READ sum NOTIFY rowsChanged)
public:
    struct Row
    {
        QString label;
        qint64 value = 0;
        QColor color;
    };
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, ColorRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<Row> rows);
    qint64 sum() const;

    // For the chart, which adds its segments one by one.
    Q_INVOKABLE QString labelAt(int row) const;
    Q_INVOKABLE double valueAt(int row) const;
    Q_INVOKABLE QColor colorAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void rowsChanged();

private:
    QList<Row> m_rows;
};
