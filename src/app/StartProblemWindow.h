#pragma once

#include <QString>

// Why the start stops, in a small window of its own that the user closes; the program ends
// after it. The text is logged too, so a start without a display still says why. Under
// --self-test (no user to close it) the window closes itself once it has been drawn and logs
// the text it shows.
namespace StartProblemWindow {
// Waits until the window is closed. Returns the program's exit code (1).
int show(const QString& text);
} // namespace StartProblemWindow
