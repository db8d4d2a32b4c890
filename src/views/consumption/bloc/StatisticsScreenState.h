#pragma once

#include "utilities/DeviceType.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class UrlLauncher;

// One consumption view: the portal page of the logged-in tenant under the start-screen app bar.
// Where the build has no web view, the screen offers the page in the browser instead.
class StatisticsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens")
    Q_PROPERTY(QUrl address READ address CONSTANT)
    Q_PROPERTY(bool webViewAvailable READ webViewAvailable CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool isTablet READ isTablet CONSTANT)
    Q_PROPERTY(int appBarHeight READ appBarHeight CONSTANT)
public:
    StatisticsScreenState(QUrl address, DeviceType deviceType, UrlLauncher& urlLauncher,
                          QObject* parent = nullptr);

    static int appBarHeightFor(DeviceType deviceType);

    QUrl address() const { return m_address; }
    bool webViewAvailable() const;
    bool loading() const { return m_loading; }
    bool isTablet() const { return m_deviceType == DeviceType::Tablet; }
    int appBarHeight() const { return appBarHeightFor(m_deviceType); }

    // The web view finished a page; only the first load shows the loading circle.
    Q_INVOKABLE void pageFinished();
    // The fallback without a web view: "" when the browser took the address, else the error.
    Q_INVOKABLE QString openInBrowser();

signals:
    void loadingChanged();

private:
    QUrl m_address;
    DeviceType m_deviceType;
    UrlLauncher& m_urlLauncher;
    bool m_loading = true;
};
