/*
 * Holds the installed application's name, package, version and build number in a gadget that
 * exposes each field as a property.
 */
#pragma once

#include <QMetaType>
#include <QString>

// What the platform reports about the installed application.
struct PackageInfo
{
    Q_GADGET
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString packageName MEMBER packageName)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(QString buildNumber MEMBER buildNumber)
public:
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
};
