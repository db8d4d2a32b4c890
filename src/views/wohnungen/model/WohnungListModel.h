#pragma once

#include "views/wohnungen/model/WohnungResponse.h"

#include <QAbstractListModel>

#include <memory>

// The flat list for QML; it shares the decoded answer instead of copying rows.
class WohnungListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdentRole = Qt::UserRole + 1, NrRole, LageRole, NutzerRole, StatusRole };

    using QAbstractListModel::QAbstractListModel;

    void setResponse(std::shared_ptr<const WohnungResponse> response);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::shared_ptr<const WohnungResponse> m_response;
};
