/*
 * Forwards window commands to the attached QWindow. attach must come first, and every command does
 * nothing while no window is attached or after the window has been destroyed, since the QPointer
 * then reads null.
 */
#include "QtWindowControl.h"

#include <QScreen>

void QtWindowControl::attach(QWindow* window)
{
    // Attaching null clears the window without emitting windowReady. windowReady fires on each
    // non-null attach, including when the same window is attached again.
    m_window = window;
    if (m_window) {
        emit windowReady();
    }
}

QWindow* QtWindowControl::window() const
{
    return m_window;
}

void QtWindowControl::setMinimumSize(QSize size)
{
    if (m_window) {
        m_window->setMinimumSize(size);
    }
}

void QtWindowControl::setSize(QSize size)
{
    if (m_window) {
        m_window->resize(size);
    }
}

void QtWindowControl::center()
{
    if (!m_window || !m_window->screen()) {
        return;
    }
    // Uses the frame, so the window's decorations are centred too. The target is the screen's
    // available area, which leaves out task bars. Example: a 400x300 frame on a 1920x1040 area
    // lands with its top-left corner at (760, 370).
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(m_window->screen()->availableGeometry().center());
    m_window->setFramePosition(frame.topLeft());
}

void QtWindowControl::show()
{
    if (m_window) {
        m_window->show();
    }
}

void QtWindowControl::minimize()
{
    if (m_window) {
        m_window->showMinimized();
    }
}

void QtWindowControl::toggleMaximize()
{
    if (!m_window) {
        return;
    }
    // A maximized window returns to normal size; any other visibility, including minimized or full
    // screen, becomes maximized.
    if (m_window->visibility() == QWindow::Maximized) {
        m_window->showNormal();
    } else {
        m_window->showMaximized();
    }
}

void QtWindowControl::close()
{
    if (m_window) {
        m_window->close();
    }
}

void QtWindowControl::startDrag()
{
    if (m_window) {
        m_window->startSystemMove();
    }
}

#include "moc_QtWindowControl.cpp"
