#pragma once

#include "service/QueueLedger.h"
#include "service/ReadingWrite.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

// One reading of the offline queue as the queue view shows it.
struct PendingReading
{
    qint64 id = -1;
    qint64 sequence = -1;
    ReadingWrite write;
    QueuedPostState state;
    // Pressed under another login: it waits for its author's session, whatever its state.
    bool otherLogin = false;
    QString propertyLabel;
    QString flatLabel;
    QString meterLabel;
};

// The offline queue for QML: grouped by property (the group with the newest press first),
// newest press first within a group.
class PendingReadingsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by PendingReadingsState")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        // The property the reading belongs to; the first row of each property has it as
        // groupStart.
        PropertyRole = Qt::UserRole + 1,
        GroupStartRole,
        LsNrRole,
        MeterRole,
        FlatRole,
        ViewRole,
        DateRole,
        ValueRole,
        PressedRole,
        // "waiting", "sending", "refused" or "otherLogin"
        StateRole,
        StateTextRole,
        // The service's reason for a refusal, or the last delivery failure.
        ReasonRole,
        KeyRole
    };

    using QAbstractListModel::QAbstractListModel;

    // Sorts the rows into groups and shows them.
    void setRows(std::vector<PendingReading> rows);
    const PendingReading* at(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<PendingReading> m_rows;
};
