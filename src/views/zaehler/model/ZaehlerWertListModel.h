#pragma once

#include "views/zaehler/model/ZaehlerWertResponse.h"

#include <QAbstractListModel>
#include <QVariantMap>

#include <memory>
#include <vector>

// A meter's readings for QML, newest first; it shares the decoded answer. A deleted reading's
// row can be taken out at once (removeRow) until the next answer.
class ZaehlerWertListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        WertRole,
        // zWert rounded to 3 decimals with "," ("---" when absent)
        WertTextRole
    };

    using QAbstractListModel::QAbstractListModel;

    void setResponse(std::shared_ptr<const ZaehlerWertResponse> response);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const ZaehlerWertModel* at(int row) const;
    Q_INVOKABLE QVariantMap get(int row) const;
    // Hides a row from the display (the record stays in the answer).
    Q_INVOKABLE void removeRow(int row);

signals:
    void countChanged();

private:
    std::shared_ptr<const ZaehlerWertResponse> m_response;
    std::vector<int> m_rows;
};
