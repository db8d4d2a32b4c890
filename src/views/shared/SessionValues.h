#pragma once

#include <QObject>
#include <QString>

// Who is logged in and what the account may do, for the screens that depend on it. The session
// sets the login name; the loaded account sets the rest.
class SessionValues : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString loginname READ loginname NOTIFY loginnameChanged)
    Q_PROPERTY(bool isMieter READ isMieter NOTIFY isMieterChanged)
    Q_PROPERTY(bool kannAblesen READ kannAblesen NOTIFY kannAblesenChanged)

public:
    explicit SessionValues(QObject* parent = nullptr);

    QString loginname() const { return m_loginname; }
    void setLoginname(const QString& value);
    bool isMieter() const { return m_isMieter; }
    void setIsMieter(bool value);
    bool kannAblesen() const { return m_kannAblesen; }
    void setKannAblesen(bool value);

signals:
    void loginnameChanged();
    void isMieterChanged();
    void kannAblesenChanged();

private:
    QString m_loginname;
    bool m_isMieter = false;
    bool m_kannAblesen = false;
};
