#pragma once

#include <QObject>

// Whether the device has a network connection at all (not whether the service answers).
class Connectivity : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "network_connectivity";
    using QObject::QObject;

    virtual bool isConnected() const = 0;

signals:
    void connectedChanged(bool connected);
};
