/*
 * Answers the screens' questions about the platform. It forwards to the platform flags, the build
 * configuration, the device type check, and the URL launcher and package source handed in at
 * construction.
 */
#include "PlatformFacts.h"

#include "BuildConfig.h"
#include "platform/DeviceType.h"
#include "platform/LaunchUrl.h"
#include "platform/PackageInfoSource.h"
#include "platform/Platform.h"

// Only references are kept, so the launcher and the package source must outlive this object.
PlatformFacts::PlatformFacts(UrlLauncher& urlLauncher, PackageInfoSource& packageInfo,
                             QObject* parent)
    : QObject(parent), m_urlLauncher(urlLauncher), m_packageInfo(packageInfo)
{}

bool PlatformFacts::isWeb() const
{
    return Platform::flags().isWeb;
}

bool PlatformFacts::isDesktop() const
{
    return Platform::flags().isDesktop;
}

bool PlatformFacts::isMobile() const
{
    return Platform::flags().isMobile;
}

bool PlatformFacts::isWindows() const
{
    return Platform::flags().isWindows;
}

bool PlatformFacts::isIOS() const
{
    return Platform::flags().isIOS;
}

bool PlatformFacts::isAndroid() const
{
    return Platform::flags().isAndroid;
}

bool PlatformFacts::isTest() const
{
    return BuildConfig::isTest;
}

bool PlatformFacts::isPhone() const
{
    // Unlike the constant properties, this reads the current window size on every call, so its
    // answer can differ between calls.
    return getDeviceType() == DeviceType::Phone;
}

QString PlatformFacts::launchURL(const QString& url)
{
    // An empty optional from the helper becomes a null QString, which the caller reads as success.
    return ::launchURL(m_urlLauncher, url).value_or(QString());
}

PackageInfo PlatformFacts::initPackageInfo() const
{
    return m_packageInfo.packageInfo();
}

#include "moc_PlatformFacts.cpp"
