#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct LSModel;

// One property as the screens show it and hand it on; absent texts are "". A default row is
// no property (valid false).
struct PropertyRow
{
    Q_GADGET
    QML_VALUE_TYPE(propertyRow)
    Q_PROPERTY(bool valid MEMBER valid CONSTANT)
    Q_PROPERTY(QString nr MEMBER nr CONSTANT)
    Q_PROPERTY(QString ident MEMBER ident CONSTANT)
    Q_PROPERTY(QString strasse MEMBER strasse CONSTANT)
    Q_PROPERTY(QString plz MEMBER plz CONSTANT)
    Q_PROPERTY(QString ort MEMBER ort CONSTANT)
    Q_PROPERTY(int status MEMBER status CONSTANT)
    Q_PROPERTY(bool hatZaehlerLS MEMBER hatZaehlerLS CONSTANT)
    Q_PROPERTY(bool hatBoxDP MEMBER hatBoxDP CONSTANT)
    Q_PROPERTY(QString abrVon MEMBER abrVon CONSTANT)
    Q_PROPERTY(QString abrBis MEMBER abrBis CONSTANT)
    Q_PROPERTY(QString plzOrt MEMBER plzOrt CONSTANT)
    Q_PROPERTY(QString zeitraum MEMBER zeitraum CONSTANT)
public:
    // The property's row; plzOrt and zeitraum joined with absent parts as "".
    static PropertyRow of(const LSModel& property);
    // plz + " " + ort and abrVon + " - " + abrBis, for a list role without building the row.
    static QString plzOrtOf(const LSModel& property);
    static QString zeitraumOf(const LSModel& property);

    bool valid = false;
    QString nr;
    QString ident;
    QString strasse;
    QString plz;
    QString ort;
    int status = 0;
    // The property has meters of its own.
    bool hatZaehlerLS = false;
    bool hatBoxDP = false;
    QString abrVon;
    QString abrBis;
    QString plzOrt;
    QString zeitraum;
};
