/*
 * Declares the QWindow implementation of WindowControl. It holds the window through a QPointer, so
 * the pointer becomes null when the window is destroyed.
 */
#pragma once

#include "platform/WindowControl.h"

#include <QPointer>
#include <QWindow>

class QtWindowControl : public WindowControl
{
    Q_OBJECT
public:
    using WindowControl::WindowControl;

    void attach(QWindow* window) override;
    QWindow* window() const override;
    void setMinimumSize(QSize size) override;
    void setSize(QSize size) override;
    void center() override;
    void show() override;
    void minimize() override;
    void toggleMaximize() override;
    void close() override;
    void startDrag() override;

private:
    QPointer<QWindow> m_window;
};
