#pragma once

#include "platform/PackageInfoSource.h"

// On the desktop the package information is what the build put into the program.
class BuildPackageInfo : public PackageInfoSource
{
    Q_OBJECT
public:
    using PackageInfoSource::PackageInfoSource;

    PackageInfo packageInfo() const override;
};
