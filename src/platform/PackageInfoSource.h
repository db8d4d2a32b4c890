/*
 * Interface looked up under its plug-in name; it yields package information.
 */
#pragma once

#include "platform/PackageInfo.h"

#include <QObject>

class PackageInfoSource : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "package_info";
    using QObject::QObject;

    virtual PackageInfo packageInfo() const = 0;
};
