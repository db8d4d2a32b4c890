#pragma once

#include "platform/DeviceType.h"

#include <QObject>
#include <QString>
#include <QUrl>

class MessageSink;
class StatisticsScreenState;
class UrlLauncher;

// The consumption portal of tenants: its address for a login name, in a web view of the
// application or in the browser. What cannot be opened is told to the user as an error toast.
class ConsumptionPortal : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool webViewAvailable READ webViewAvailable CONSTANT)
public:
    // portalAddress: the setting, to which the login name is appended.
    ConsumptionPortal(QString portalAddress, UrlLauncher& urlLauncher, MessageSink& messages,
                      QObject* parent = nullptr);

    static bool webViewAvailable();
    // Hands the address to the browser: "" when it took it, else the error text, which the
    // user sees as a toast.
    QString openAddress(const QUrl& address);

    // The login name is percent-encoded so that it stays one piece of the address.
    Q_INVOKABLE QUrl addressFor(const QString& loginname) const;
    Q_INVOKABLE QString openInBrowser(const QString& loginname);
    // The state of one consumption view, laid out for the device the window makes; it lives as
    // long as `screen`.
    StatisticsScreenState* createStatisticsScreen(const QString& loginname, DeviceType deviceType,
                                                  QObject* screen);

private:
    QString shownInLog(const QString& text) const;

    QString m_portalAddress;
    UrlLauncher& m_urlLauncher;
    MessageSink& m_messages;
};
