#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The valid period as a map {"Von", "Bis"} of "dd.MM.yyyy" texts; both hold the date of
// creation and never change. The date field passes "Bis" as its initial date.
class GueltigeDatumCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap state READ state CONSTANT)
    Q_PROPERTY(QString von READ von CONSTANT)
    Q_PROPERTY(QString bis READ bis CONSTANT)
public:
    explicit GueltigeDatumCubit(QObject* parent = nullptr);

    QVariantMap state() const;
    QString von() const { return m_von; }
    QString bis() const { return m_bis; }

private:
    QString m_von;
    QString m_bis;
};
