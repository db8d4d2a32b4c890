#include "LayoutAudit.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {
// Half a pixel of rounding is not a cut.
constexpr qreal slack = 0.5;

QString describe(const QQuickItem* item, const QRectF& scene)
{
    QString description = QString::fromLatin1(item->metaObject()->className());
    if (!item->objectName().isEmpty()) {
        description += QStringLiteral(" \"") + item->objectName() + QLatin1Char('"');
    }
    const QString text = item->property("text").toString();
    if (!text.isEmpty()) {
        description += QStringLiteral(" text \"") + text.left(40) + QLatin1Char('"');
    }
    return description + QStringLiteral(" at %1,%2 size %3x%4")
                             .arg(scene.x())
                             .arg(scene.y())
                             .arg(scene.width())
                             .arg(scene.height());
}

// A text laid out larger than its box: neither wrapped, elided nor given the room.
bool textOverflows(const QQuickItem* item)
{
    if (!item->inherits("QQuickText")) {
        return false;
    }
    return item->property("contentWidth").toReal() > item->width() + slack ||
           item->property("contentHeight").toReal() > item->height() + slack;
}

// What a user reads or uses; backgrounds and shadows may run past the edge.
bool isContent(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickImage") || item->inherits("QQuickControl") ||
           item->inherits("QQuickShape");
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Partly outside the frame: wholly outside is a page slid away, partly outside is cut off.
bool partlyOutside(const QRectF& scene, const QRectF& frame)
{
    return scene.intersects(frame) && !frame.adjusted(-slack, -slack, slack, slack).contains(scene);
}

// card: the nearest pane or page around the item, whose edge a user sees as its end.
// window: the window's size, or empty inside a flickable, which scrolls what it holds into view.
void collect(const QQuickItem* item, const QQuickItem* card, const QSizeF& window,
             QStringList& found)
{
    if (!item->isVisible() || item->opacity() == 0 || item->width() <= 0 || item->height() <= 0) {
        return;
    }
    const QRectF scene = sceneRect(item);
    if (isContent(item)) {
        // Its children go with it: one line for the whole of it.
        if (!window.isEmpty() && partlyOutside(scene, QRectF(QPointF(0, 0), window))) {
            found << describe(item, scene) + QStringLiteral(": reaches past the window");
            return;
        }
        if (card && partlyOutside(scene, sceneRect(card))) {
            found << describe(item, scene) + QStringLiteral(": reaches past its ") +
                         describe(card, sceneRect(card));
            return;
        }
    }
    if (textOverflows(item)) {
        found << describe(item, scene) + QStringLiteral(": text %1 wide in a box of %2")
                                             .arg(item->implicitWidth())
                                             .arg(item->width());
    }
    // A flickable's own view is the frame of what it holds.
    const bool scrolls = item->inherits("QQuickFlickable");
    const QQuickItem* innerCard = item->inherits("QQuickPane") ? item : scrolls ? nullptr : card;
    const QSizeF innerWindow = scrolls ? QSizeF() : window;
    for (const QQuickItem* child : item->childItems()) {
        collect(child, innerCard, innerWindow, found);
    }
}
} // namespace

LayoutAudit::LayoutAudit(QQuickWindow* window) : m_window(window) {}

QStringList LayoutAudit::problems() const
{
    QStringList found;
    collect(m_window->contentItem(), nullptr, m_window->size(), found);
    return found;
}
