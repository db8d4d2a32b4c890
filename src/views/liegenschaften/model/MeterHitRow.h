#pragma once

#include "views/shared/FlatRow.h"
#include "views/shared/PropertyRow.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A meter found by its number, with what its reading screen is opened with: its property, its
// flat (invalid for a property's own meter) and its ident. A default row is no meter.
struct MeterHitRow
{
    Q_GADGET
    QML_VALUE_TYPE(meterHitRow)
    Q_PROPERTY(bool valid MEMBER valid CONSTANT)
    Q_PROPERTY(PropertyRow lsProperty MEMBER lsProperty CONSTANT)
    Q_PROPERTY(FlatRow flat MEMBER flat CONSTANT)
    Q_PROPERTY(bool propertyMeter MEMBER propertyMeter CONSTANT)
    Q_PROPERTY(QString ident MEMBER ident CONSTANT)
public:
    bool valid = false;
    PropertyRow lsProperty;
    FlatRow flat;
    bool propertyMeter = false;
    QString ident;
};
