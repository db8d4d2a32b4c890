/*
 * Two flags whose setters emit their change signal only when the value differs, so repeated sets
 * stay quiet.
 */
#include "ReadingNavigation.h"

ReadingNavigation::ReadingNavigation(QObject* parent) : QObject(parent) {}

void ReadingNavigation::setIsZaehlerView(bool value)
{
    if (m_isZaehlerView != value) {
        m_isZaehlerView = value;
        emit isZaehlerViewChanged();
    }
}

void ReadingNavigation::setRequestLoading(bool value)
{
    if (m_requestLoading != value) {
        m_requestLoading = value;
        emit requestLoadingChanged();
    }
}

#include "moc_ReadingNavigation.cpp"
