#pragma once

#include "records/ZaehlerWertResponse.h"

#include <QAbstractListModel>
#include <QDate>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// A meter's readings for QML, newest first. It keeps its own rows: the cached answer it was
// filled from changes in place when a reading is queued, and the rows must change with their
// notifications, never under the view's feet. A deleted reading's row can be taken out at once
// (removeRow) until the next answer.
class ZaehlerWertListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by GetZWBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        WertRole,
        // zWert rounded to 3 decimals with "," ("---" when absent)
        WertTextRole,
        // The reading waits in the offline queue.
        WaitingRole,
        // Offered for deletion: not when its date lies outside the meter's known valid period.
        DeletableRole,
        // Why it is not offered ("" when it is).
        LockReasonRole
    };

    using QAbstractListModel::QAbstractListModel;

    void setResponse(std::shared_ptr<const ZaehlerWertResponse> response);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const ZaehlerWertModel* at(int row) const;
    const std::vector<ZaehlerWertModel>& rows() const { return m_rows; }
    // A reading queued for this meter, shown at once as the cached list keeps it: it replaces
    // the first row when that has the same date, else it comes first.
    void showReading(const QString& date, double value);
    Q_INVOKABLE QVariantMap get(int row) const;
    // Hides a row from the display (the record stays in the answer).
    Q_INVOKABLE void removeRow(int row);
    // Shows a hidden row again where it was, unless the list has it by now (reloaded since).
    void restoreRow(int row, const ZaehlerWertModel& reading);
    // The meter's valid period as far as it is known (invalid dates: unknown); readings
    // outside it are not offered for deletion, the service would refuse.
    void setValidPeriod(const QDate& von, const QDate& bis);
    // The dates whose readings wait in the offline queue; their rows are marked.
    void setWaitingDates(QSet<QString> dates);

signals:
    void countChanged();

private:
    QString lockReason(const ZaehlerWertModel& reading) const;

    std::vector<ZaehlerWertModel> m_rows;
    QDate m_von;
    QDate m_bis;
    QSet<QString> m_waitingDates;
};
