#pragma once

#include <QAbstractListModel>
#include <QVariantMap>

// One row of a list model as a map of its role names, for screens that hand a record on.
inline QVariantMap modelRowValues(const QAbstractListModel& model, int row)
{
    QVariantMap values;
    const auto names = model.roleNames();
    for (auto it = names.begin(); it != names.end(); ++it) {
        values.insert(QString::fromLatin1(it.value()), model.index(row).data(it.key()));
    }
    return values;
}
