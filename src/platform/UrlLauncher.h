#pragma once

#include <QObject>
#include <QUrl>

// Opens addresses in the browser, a store application or the mail program.
class UrlLauncher : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "url_launcher";
    using QObject::QObject;

    virtual bool canLaunch(const QUrl& url) const = 0;
    // True when the platform took the request.
    virtual bool launch(const QUrl& url) = 0;
};
