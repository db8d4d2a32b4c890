/*
 * Declares the QML-facing object of application-wide values. The platform, test and window-button
 * properties are CONSTANT and computed on each read. The session properties are writable from QML
 * and each has its own change signal. themelight is kept in a mutable optional, so its const
 * getter can load it once. The URL launcher and the package info source are held by reference and
 * must outlive the object.
 */
#pragma once

#include "platform/PackageInfo.h"
#include "utilities/Extensions.h"

#include <QObject>
#include <QString>

#include <optional>

class PackageInfoSource;
class UrlLauncher;

// The application-wide values every screen may read: platform flags, the test flag
// and the values the session sets. Created once by the composition root.
class AppGlobals : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isWeb READ isWeb CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT)
    Q_PROPERTY(bool isWindows READ isWindows CONSTANT)
    Q_PROPERTY(bool isIOS READ isIOS CONSTANT)
    Q_PROPERTY(bool isAndroid READ isAndroid CONSTANT)
    Q_PROPERTY(bool isTest READ isTest CONSTANT)

    Q_PROPERTY(WindowButtonColors buttonColors READ windowButtonColors CONSTANT)
    Q_PROPERTY(WindowButtonColors closeButtonColors READ closeWindowButtonColors CONSTANT)

    Q_PROPERTY(QString loginname READ loginname WRITE setLoginname NOTIFY loginnameChanged)
    Q_PROPERTY(bool isMieter READ isMieter WRITE setIsMieter NOTIFY isMieterChanged)
    Q_PROPERTY(bool kannAblesen READ kannAblesen WRITE setKannAblesen NOTIFY kannAblesenChanged)
    Q_PROPERTY(
        bool isZaehlerView READ isZaehlerView WRITE setIsZaehlerView NOTIFY isZaehlerViewChanged)
    Q_PROPERTY(bool requestLoading READ requestLoading WRITE setRequestLoading NOTIFY
                   requestLoadingChanged)
    Q_PROPERTY(bool themelight READ themelight WRITE setThemelight NOTIFY themelightChanged)

public:
    AppGlobals(UrlLauncher& urlLauncher, PackageInfoSource& packageInfo, QObject* parent = nullptr);

    bool isWeb() const;
    bool isDesktop() const;
    bool isMobile() const;
    bool isWindows() const;
    bool isIOS() const;
    bool isAndroid() const;
    bool isTest() const;

    // These forward to the free functions and build a new colour set on each read.
    WindowButtonColors windowButtonColors() const { return buttonColors(); }
    WindowButtonColors closeWindowButtonColors() const { return closeButtonColors(); }

    QString loginname() const { return m_loginname; }
    void setLoginname(const QString& value);
    bool isMieter() const { return m_isMieter; }
    void setIsMieter(bool value);
    bool kannAblesen() const { return m_kannAblesen; }
    void setKannAblesen(bool value);
    bool isZaehlerView() const { return m_isZaehlerView; }
    void setIsZaehlerView(bool value);
    bool requestLoading() const { return m_requestLoading; }
    void setRequestLoading(bool value);
    // Read from the stored theme at first use.
    bool themelight() const;
    void setThemelight(bool value);

    // Calls getDeviceType on every call; the answer is not cached.
    Q_INVOKABLE bool isPhone() const;
    // "" when the platform took the address, else the error text.
    Q_INVOKABLE QString launchURL(const QString& url);
    // Asks the package info source again on every call.
    Q_INVOKABLE PackageInfo initPackageInfo() const;

signals:
    void loginnameChanged();
    void isMieterChanged();
    void kannAblesenChanged();
    void isZaehlerViewChanged();
    void requestLoadingChanged();
    void themelightChanged();

private:
    // Both sources are referenced, not owned.
    UrlLauncher& m_urlLauncher;
    PackageInfoSource& m_packageInfo;
    QString m_loginname;
    bool m_isMieter = false;
    bool m_kannAblesen = false;
    // A flat's meters are what a reader opens first.
    bool m_isZaehlerView = true;
    bool m_requestLoading = false;
    // Empty until the first themelight() read or setThemelight call. It is mutable so that the
    // const getter can fill it.
    mutable std::optional<bool> m_themelight;
};
