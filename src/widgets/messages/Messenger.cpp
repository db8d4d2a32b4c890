/*
 * Routes every notice to a lane: Attention goes to the bars lane, all other kinds to the toasts
 * lane. Under SnackBars both pointers name one lane, so every notice shares one queue. Display
 * times follow the layout, which comes from the platform flags unless one is passed in.
 */
#include "Messenger.h"

#include "common/SystemClock.h"
#include "platform/Platform.h"
#include "widgets/messages/MessageLane.h"

using namespace std::chrono_literals;

namespace {
Messenger::Layout platformLayout()
{
    const PlatformFlags& flags = Platform::flags();
    return flags.isMobile || flags.isWeb ? Messenger::Layout::ToastsAndBar
                                         : Messenger::Layout::SnackBars;
}
} // namespace

Messenger::Messenger(QObject* parent) : Messenger(platformLayout(), SystemClock::instance(), parent)
{}

Messenger::Messenger(Layout layout, Clock& clock, QObject* parent) : QObject(parent)
{
    const auto timeOf = [layout](Kind kind) {
        return displayTime(layout, kind);
    };
    m_toasts = new MessageLane(clock, timeOf, this);
    // Both lanes are children of the messenger, so Qt deletes them with it.
    m_bars = layout == Layout::SnackBars ? m_toasts : new MessageLane(clock, timeOf, this);
}

std::chrono::milliseconds Messenger::displayTime(Layout layout, Kind kind)
{
    if (kind == Kind::Attention) {
        // Ten seconds, three milliseconds and three microseconds, in whole milliseconds.
        return 10003ms;
    }
    // Example: an Info notice lasts 3000 ms under ToastsAndBar and 4000 ms under SnackBars.
    return layout == Layout::ToastsAndBar ? 3000ms : 4000ms;
}

void Messenger::show(Kind kind, const QString& text)
{
    // The signal fires before queuing, so listeners see each notice even while it still waits in
    // its lane.
    emit messageRequested(kind, text);
    (kind == Kind::Attention ? m_bars : m_toasts)->enqueue(kind, text);
}

#include "moc_Messenger.cpp"
