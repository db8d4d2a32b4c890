#pragma once

#include "common/Result.h"
#include "records/AccountModel.h"
#include "service/LoginOutcome.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <optional>

class ServiceLink;

// The session with the service: is one there, log in and out, the account, the version floor.
class SessionClient
{
public:
    explicit SessionClient(ServiceLink& link);

    // False without a network; otherwise checks the session (which may end it) and is true.
    QCoro::Task<bool> checkConnection();
    // True unless the service said the session is gone; then it is closed here as well.
    QCoro::Task<bool> checkSession();
    QCoro::Task<bool> deleteSession();
    // What the service last said of the session; nothing when it did not answer.
    std::optional<bool> lastSessionCheck() const { return m_lastSessionCheck; }
    void forgetSessionCheck() { m_lastSessionCheck = false; }
    // Why the last session check did not confirm the session, in plain words; empty after a
    // confirmation.
    const QString& lastSessionFailure() const { return m_lastSessionFailure; }

    QCoro::Task<LoginOutcome> login(QString login, QString passwort, bool showError);
    QCoro::Task<Result<qint64>> getMinVersion();
    QCoro::Task<Result<AccountModel>> getAccountInfo();

private:
    QCoro::Task<bool> sessionRequest(QUrl url, bool closeOnRefusal);

    ServiceLink& m_link;
    std::optional<bool> m_lastSessionCheck;
    QString m_lastSessionFailure;
};
