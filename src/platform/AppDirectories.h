#pragma once

#include <QObject>
#include <QString>

class AppDirectories : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "app_directories";
    using QObject::QObject;

    // The directory for the application's own data (local store); empty when none exists
    // and none can be made.
    virtual QString dataDirectory() const = 0;
};
