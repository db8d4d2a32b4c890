#pragma once

#include "platform/PackageInfo.h"

#include <QObject>
#include <QString>

class PackageInfoSource;
class UrlLauncher;

// What the screens may ask about the platform the application runs on. Nothing here changes
// during a run.
class PlatformFacts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isWeb READ isWeb CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT)
    Q_PROPERTY(bool isWindows READ isWindows CONSTANT)
    Q_PROPERTY(bool isIOS READ isIOS CONSTANT)
    Q_PROPERTY(bool isAndroid READ isAndroid CONSTANT)
    Q_PROPERTY(bool isTest READ isTest CONSTANT)

public:
    PlatformFacts(UrlLauncher& urlLauncher, PackageInfoSource& packageInfo,
                  QObject* parent = nullptr);

    bool isWeb() const;
    bool isDesktop() const;
    bool isMobile() const;
    bool isWindows() const;
    bool isIOS() const;
    bool isAndroid() const;
    bool isTest() const;

    Q_INVOKABLE bool isPhone() const;
    // "" when the platform took the address, else the error text.
    Q_INVOKABLE QString launchURL(const QString& url);
    Q_INVOKABLE PackageInfo initPackageInfo() const;

private:
    UrlLauncher& m_urlLauncher;
    PackageInfoSource& m_packageInfo;
};
