#pragma once

#include "common/Clock.h"

class BarcodeScanner;
class BleCentral;
class BoxProtocol;
class BLEConnectedCubit;
class BLERequestedMTUCubit;
class BLERequestRunningCubit;
class BLEisZaehlerScanningCubit;
class HinweisCubit;
class MessageSink;

// What the holders of one box's screens share: the radio, the session of that box (its
// protocol with the box's lists, and its link holders), and where they tell the user.
// Everything outlives every screen.
struct BoxScreenServices
{
    BleCentral* central = nullptr;
    BoxProtocol* protocol = nullptr;
    BLEConnectedCubit* connected = nullptr;
    BLERequestedMTUCubit* mtu = nullptr;
    BLERequestRunningCubit* requestRunning = nullptr;
    BLEisZaehlerScanningCubit* scanning = nullptr;
    HinweisCubit* hinweis = nullptr;
    MessageSink* messages = nullptr;
    // nullptr where the platform has no camera scanner: "Zähler Scan" does nothing then.
    BarcodeScanner* scanner = nullptr;
    // Paces the screens' own waits and timers (the countdown, the pauses before commands).
    Clock* clock = nullptr;
    // iOS chooses the MTU itself; the dashboard asks for none there.
    bool isIOS = false;
};
