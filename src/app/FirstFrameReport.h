#pragma once

class QQuickWindow;

// For start-time benchmarks, off by default: with ZELVORA_REPORT_FIRST_FRAME=1 the window's
// first swapped frame prints "first-frame <steady clock in ns>" on stdout and ends the program.
void reportFirstFrameIfAsked(QQuickWindow* window);
