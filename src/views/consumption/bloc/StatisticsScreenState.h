#pragma once

#include "platform/DeviceType.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ConsumptionPortal;

// One consumption view: the portal page of the logged-in tenant under the start-screen app bar.
// Where the build has no web view, the screen offers the page in the browser instead. The view
// stays on the portal: pages of other origins go to the browser.
class StatisticsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens")
    Q_PROPERTY(QUrl address READ address CONSTANT)
    Q_PROPERTY(QString refusal READ refusal CONSTANT)
    Q_PROPERTY(bool webViewAvailable READ webViewAvailable CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool isTablet READ isTablet CONSTANT)
    Q_PROPERTY(int appBarHeight READ appBarHeight CONSTANT)
public:
    StatisticsScreenState(ConsumptionPortal& portal, QUrl address, DeviceType deviceType,
                          QObject* parent = nullptr);

    static int appBarHeightFor(DeviceType deviceType);

    QUrl address() const { return m_address; }
    // "" when the address may be loaded, else the text the screen shows instead of the page.
    QString refusal() const { return m_refusal; }
    bool webViewAvailable() const;
    bool loading() const { return m_loading; }
    bool isTablet() const { return m_deviceType == DeviceType::Tablet; }
    int appBarHeight() const { return appBarHeightFor(m_deviceType); }

    // The web view finished a page; only the first load shows the loading circle.
    Q_INVOKABLE void pageFinished();
    // The web view starts loading `url`: true when it may go on. A page of another origin is
    // handed to the browser instead, and the view stops.
    Q_INVOKABLE bool acceptNavigation(const QUrl& url);
    // The page belongs to the portal (same scheme, host and port).
    Q_INVOKABLE bool isOnPortal(const QUrl& url) const;
    // The fallback without a web view: "" when the browser took the address, else the error.
    Q_INVOKABLE QString openInBrowser();

signals:
    void loadingChanged();

private:
    ConsumptionPortal& m_portal;
    QUrl m_address;
    QString m_refusal;
    DeviceType m_deviceType;
    bool m_loading = true;
};
