#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One meter as the reading screen shows it; absent texts are "", absent numbers undefined,
// and the text fields carry the card's texts ("---" for what is missing). A default row is no
// meter (valid false).
struct MeterRow
{
    Q_GADGET
    QML_VALUE_TYPE(meterRow)
    Q_PROPERTY(bool valid MEMBER valid CONSTANT)
    Q_PROPERTY(QString ident MEMBER ident CONSTANT)
    Q_PROPERTY(QVariant nr MEMBER nr CONSTANT)
    Q_PROPERTY(QString zNr MEMBER zNr CONSTANT)
    Q_PROPERTY(QString typ MEMBER typ CONSTANT)
    Q_PROPERTY(QString raum MEMBER raum CONSTANT)
    Q_PROPERTY(QVariant neu MEMBER neu CONSTANT)
    Q_PROPERTY(QString datum MEMBER datum CONSTANT)
    Q_PROPERTY(int status MEMBER status CONSTANT)
    Q_PROPERTY(QString raumText MEMBER raumText CONSTANT)
    Q_PROPERTY(QString nrText MEMBER nrText CONSTANT)
    Q_PROPERTY(QString zNrText MEMBER zNrText CONSTANT)
    Q_PROPERTY(QString typText MEMBER typText CONSTANT)
    Q_PROPERTY(QString datumText MEMBER datumText CONSTANT)
    Q_PROPERTY(QString wertLabel MEMBER wertLabel CONSTANT)
    Q_PROPERTY(QString wertText MEMBER wertText CONSTANT)
public:
    bool valid = false;
    QString ident;
    QVariant nr;
    QString zNr;
    QString typ;
    QString raum;
    QVariant neu;
    QString datum;
    int status = 0;
    QString raumText;
    QString nrText;
    QString zNrText;
    QString typText;
    QString datumText;
    QString wertLabel;
    QString wertText;
};
