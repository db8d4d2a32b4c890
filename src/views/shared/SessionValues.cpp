/*
 * Holds the login name and account flags; each setter emits its signal only when the value
 * changes, so setting the same value again leaves QML bindings untouched.
 */
#include "SessionValues.h"

SessionValues::SessionValues(QObject* parent) : QObject(parent) {}

void SessionValues::setLoginname(const QString& value)
{
    if (m_loginname != value) {
        m_loginname = value;
        emit loginnameChanged();
    }
}

void SessionValues::setIsMieter(bool value)
{
    if (m_isMieter != value) {
        m_isMieter = value;
        emit isMieterChanged();
    }
}

void SessionValues::setKannAblesen(bool value)
{
    if (m_kannAblesen != value) {
        m_kannAblesen = value;
        emit kannAblesenChanged();
    }
}

#include "moc_SessionValues.cpp"
