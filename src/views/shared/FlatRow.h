#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

struct WohnungModel;

// One flat as the screens show it and hand it on; absent texts are "", an absent number is
// undefined. A default row is no flat (valid false).
struct FlatRow
{
    Q_GADGET
    QML_VALUE_TYPE(flatRow)
    Q_PROPERTY(bool valid MEMBER valid CONSTANT)
    Q_PROPERTY(QString ident MEMBER ident CONSTANT)
    Q_PROPERTY(QVariant nr MEMBER nr CONSTANT)
    Q_PROPERTY(QString lage MEMBER lage CONSTANT)
    Q_PROPERTY(QString nutzer MEMBER nutzer CONSTANT)
    Q_PROPERTY(int status MEMBER status CONSTANT)
    Q_PROPERTY(QString nrText MEMBER nrText CONSTANT)
    Q_PROPERTY(QString nutzerText MEMBER nutzerText CONSTANT)
public:
    // The flat's row: nrText the number as decimal text, nutzerText "Null" when absent.
    static FlatRow of(const WohnungModel& flat);
    // nrText and nutzerText, for a list role without building the row.
    static QString nrTextOf(const WohnungModel& flat);
    static QString nutzerTextOf(const WohnungModel& flat);

    bool valid = false;
    QString ident;
    QVariant nr;
    QString lage;
    QString nutzer;
    int status = 0;
    QString nrText;
    QString nutzerText;
};
