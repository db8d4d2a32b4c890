/*
 * Fills package information from the build configuration's compiled-in constants, each read as
 * Latin-1 text.
 */
#include "BuildPackageInfo.h"

#include "BuildConfig.h"

PackageInfo BuildPackageInfo::packageInfo() const
{
    return {
        QString::fromLatin1(BuildConfig::appName), QString::fromLatin1(BuildConfig::packageName),
        QString::fromLatin1(BuildConfig::version), QString::fromLatin1(BuildConfig::buildNumber)};
}

#include "moc_BuildPackageInfo.cpp"
