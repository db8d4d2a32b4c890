/*
 * Stamps both ends of the valid period with the date of creation, formatted as "dd.MM.yyyy".
 */
#include "GueltigeDatumCubit.h"

#include <QDate>

GueltigeDatumCubit::GueltigeDatumCubit(QObject* parent) : QObject(parent)
{
    m_von = m_bis = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QVariantMap GueltigeDatumCubit::state() const
{
    return {{QStringLiteral("Von"), m_von}, {QStringLiteral("Bis"), m_bis}};
}

#include "moc_GueltigeDatumCubit.cpp"
