#pragma once

#include "views/zaehler/model/ZaehlerWertResponse.h"

#include <QAbstractListModel>

#include <memory>

// A meter's readings for QML, newest first; it shares the decoded answer.
class ZaehlerWertListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { DateRole = Qt::UserRole + 1, WertRole };

    using QAbstractListModel::QAbstractListModel;

    void setResponse(std::shared_ptr<const ZaehlerWertResponse> response);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::shared_ptr<const ZaehlerWertResponse> m_response;
};
