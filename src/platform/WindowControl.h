#pragma once

#include <QObject>
#include <QSize>

class QWindow;

// Window operations the application asks for itself (custom title bar, start-up size).
class WindowControl : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "window_control";
    using QObject::QObject;

    virtual void attach(QWindow* window) = 0;
    virtual QWindow* window() const = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setSize(QSize size) = 0;
    virtual void center() = 0;
    virtual void show() = 0;
    virtual void minimize() = 0;
    virtual void toggleMaximize() = 0;
    virtual void close() = 0;
    // Moves the window with the pointer, as a title bar does.
    virtual void startDrag() = 0;

signals:
    // The platform has the window ready for sizing and showing.
    void windowReady();
};
