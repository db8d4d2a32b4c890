#pragma once

#include "views/liegenschaften/model/LSResponse.h"

#include <QAbstractListModel>

#include <memory>

// The property list for QML; it shares the decoded answer instead of copying rows.
class LSListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        NrRole = Qt::UserRole + 1,
        IdentRole,
        StrasseRole,
        PlzRole,
        OrtRole,
        StatusRole,
        HatZaehlerLSRole,
        HatBoxDPRole
    };

    using QAbstractListModel::QAbstractListModel;

    void setResponse(std::shared_ptr<const LSResponse> response);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::shared_ptr<const LSResponse> m_response;
};
