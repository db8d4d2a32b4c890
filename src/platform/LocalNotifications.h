#pragma once

#include <QObject>

// The platform's local notifications (phones); the reminder screens build on it.
class LocalNotifications : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "local_notifications";
    using QObject::QObject;

    // Prepares the channel; false when the platform refused it.
    virtual bool initialize() = 0;
    virtual bool isInitialized() const = 0;
};
