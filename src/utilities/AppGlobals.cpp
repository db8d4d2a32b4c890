/*
 * Platform flags are read from Platform::flags and the test flag from the build configuration on
 * each access. Each session setter emits its change signal only when the value really changes. The
 * theme flag is loaded lazily from SharedPref. The URL launcher and the package info source given
 * at construction receive plain forwards.
 */
#include "AppGlobals.h"

#include "BuildConfig.h"
#include "platform/PackageInfoSource.h"
#include "preferences/SharedPref.h"
#include "utilities/DeviceType.h"
#include "utilities/LaunchUrl.h"
#include "utilities/Platform.h"

AppGlobals::AppGlobals(UrlLauncher& urlLauncher, PackageInfoSource& packageInfo, QObject* parent)
    : QObject(parent), m_urlLauncher(urlLauncher), m_packageInfo(packageInfo)
{}

bool AppGlobals::isWeb() const
{
    return Platform::flags().isWeb;
}

bool AppGlobals::isDesktop() const
{
    return Platform::flags().isDesktop;
}

bool AppGlobals::isMobile() const
{
    return Platform::flags().isMobile;
}

bool AppGlobals::isWindows() const
{
    return Platform::flags().isWindows;
}

bool AppGlobals::isIOS() const
{
    return Platform::flags().isIOS;
}

bool AppGlobals::isAndroid() const
{
    return Platform::flags().isAndroid;
}

bool AppGlobals::isTest() const
{
    return BuildConfig::isTest;
}

void AppGlobals::setLoginname(const QString& value)
{
    // Comparing first means an equal write emits nothing, so QML bindings are not re-evaluated for
    // it. The other setters follow the same rule.
    if (m_loginname != value) {
        m_loginname = value;
        emit loginnameChanged();
    }
}

void AppGlobals::setIsMieter(bool value)
{
    if (m_isMieter != value) {
        m_isMieter = value;
        emit isMieterChanged();
    }
}

void AppGlobals::setKannAblesen(bool value)
{
    if (m_kannAblesen != value) {
        m_kannAblesen = value;
        emit kannAblesenChanged();
    }
}

void AppGlobals::setIsZaehlerView(bool value)
{
    if (m_isZaehlerView != value) {
        m_isZaehlerView = value;
        emit isZaehlerViewChanged();
    }
}

void AppGlobals::setRequestLoading(bool value)
{
    if (m_requestLoading != value) {
        m_requestLoading = value;
        emit requestLoadingChanged();
    }
}

bool AppGlobals::themelight() const
{
    // Loaded from SharedPref on the first read only. Later changes to the stored theme are not
    // seen here, and setThemelight changes only this cached value.
    if (!m_themelight) {
        m_themelight = SharedPref::getTheme() == AppTheme::lightTheme;
    }
    return *m_themelight;
}

void AppGlobals::setThemelight(bool value)
{
    // Going through themelight() loads the stored value first, so even the first write compares
    // against the stored theme. Example: stored light, then setThemelight(true) emits nothing.
    if (themelight() != value) {
        m_themelight = value;
        emit themelightChanged();
    }
}

bool AppGlobals::isPhone() const
{
    return getDeviceType() == DeviceType::Phone;
}

QString AppGlobals::launchURL(const QString& url)
{
    // An empty optional from launchURL becomes an empty string, which callers take as success.
    return ::launchURL(m_urlLauncher, url).value_or(QString());
}

PackageInfo AppGlobals::initPackageInfo() const
{
    return m_packageInfo.packageInfo();
}
