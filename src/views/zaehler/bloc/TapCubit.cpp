/*
 * Holds the reading date as text, starting at today. Every sendData replaces the state and emits,
 * even for the same date.
 */
#include "TapCubit.h"

#include <QDate>

namespace {
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}
} // namespace

TapCubit::TapCubit(QObject* parent) : QObject(parent), m_state{today(), 0} {}

void TapCubit::sendData(const QString& date)
{
    m_state = m_state.copyWith(date);
    emit stateChanged();
}

void TapCubit::resetToToday()
{
    sendData(today());
}

#include "moc_TapCubit.cpp"
