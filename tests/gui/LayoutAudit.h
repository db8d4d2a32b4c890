#pragma once

#include <QStringList>

class QQuickWindow;

// What a user of a small window would find cut off on the screen shown: an item that reaches
// past the window's edge, or past the card or page it sits on, where nothing scrolls it into
// view; or a text that runs out of its box without wrapping or eliding. Walks the visible item tree
// of the window.
class LayoutAudit
{
public:
    explicit LayoutAudit(QQuickWindow* window);

    // One line per item cut off; empty when everything fits.
    QStringList problems() const;

private:
    QQuickWindow* m_window;
};
