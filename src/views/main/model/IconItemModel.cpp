/*
 * Exposes a flat list of name and icon pairs to QML as a list model with "name" and "icon" roles;
 * setItems replaces the whole list at once.
 */
#include "IconItemModel.h"

int IconItemModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant IconItemModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes from other models or out of range before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const IconItem& item = m_items.at(index.row());
    switch (role) {
    case NameRole:
        return item.name;
    case IconRole:
        return item.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> IconItemModel::roleNames() const
{
    return {{NameRole, "name"}, {IconRole, "icon"}};
}

QStringList IconItemModel::names() const
{
    QStringList result;
    for (const IconItem& item : m_items) {
        result << item.name;
    }
    return result;
}

void IconItemModel::setItems(QList<IconItem> items)
{
    // Identical lists cause no reset, so views keep their delegates.
    if (items == m_items) {
        return;
    }
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    // count reads rowCount, so it is signalled only when the size actually differs.
    if (countChanges) {
        emit countChanged();
    }
}

#include "moc_IconItemModel.cpp"
