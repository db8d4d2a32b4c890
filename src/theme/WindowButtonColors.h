#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Colours of one kind of Windows window button in its three states.
struct WindowButtonColors
{
    Q_GADGET
    QML_VALUE_TYPE(windowButtonColors)
    Q_PROPERTY(QColor normal MEMBER normal CONSTANT)
    Q_PROPERTY(QColor mouseOver MEMBER mouseOver CONSTANT)
    Q_PROPERTY(QColor mouseDown MEMBER mouseDown CONSTANT)
    Q_PROPERTY(QColor iconNormal MEMBER iconNormal CONSTANT)
    Q_PROPERTY(QColor iconMouseOver MEMBER iconMouseOver CONSTANT)
    Q_PROPERTY(QColor iconMouseDown MEMBER iconMouseDown CONSTANT)
public:
    QColor normal;
    QColor mouseOver;
    QColor mouseDown;
    QColor iconNormal;
    QColor iconMouseOver;
    // Invalid: the window layer's own default.
    QColor iconMouseDown;
};

// Minimise and maximise.
WindowButtonColors buttonColors();
// Close.
WindowButtonColors closeButtonColors();
