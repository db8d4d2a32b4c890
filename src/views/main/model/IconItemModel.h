#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A bar item or a home tile: what it is called and which icon it carries.
struct IconItem
{
    QString name;
    QString icon;

    bool operator==(const IconItem&) const = default;
};

// The bar items and the home tiles for the screens; the name also identifies the item.
class IconItemModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the shell's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, IconRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<IconItem>& items() const { return m_items; }
    QStringList names() const;
    void setItems(QList<IconItem> items);

signals:
    void countChanged();

private:
    QList<IconItem> m_items;
};
