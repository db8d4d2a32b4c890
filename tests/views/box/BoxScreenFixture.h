#pragma once

#include "SimulatedBoxCentral.h"
#include "box/BoxProtocol.h"
#include "fakes/FakeClock.h"
#include "fakes/MessageRecorder.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"
#include "views/box/bloc/BLERequestedMTUCubit.h"
#include "views/box/bloc/BLEisZaehlerScanningCubit.h"
#include "views/box/bloc/BoxScreenServices.h"
#include "views/box/bloc/HinweisCubit.h"

#include <QList>
#include <QStringList>

#include <chrono>

// The simulated box, noting when the MTU was asked for among the commands.
class RecordingBoxCentral : public SimulatedBoxCentral
{
    Q_OBJECT
public:
    using SimulatedBoxCentral::SimulatedBoxCentral;

    // One entry per request: the number of commands the box had received before it.
    QList<int> mtuRequests;

    QCoro::Task<Result<int>> requestMtu(const QString& deviceId, int mtu) override;
};

// What the box screens' holders run against: the simulated box behind the protocol, the link
// holders of a fresh run, a message recorder, and a fake clock for the screens' own timers.
// The protocol's own pauses are shortened and on the real clock.
class BoxScreenFixture
{
public:
    BoxScreenFixture();
    ~BoxScreenFixture();

    static QString boxId() { return QString::fromLatin1(SimulatedBoxCentral::boxId); }

    RecordingBoxCentral central;
    BoxProtocol protocol;
    BLEConnectedCubit connected;
    BLERequestedMTUCubit mtu;
    BLERequestRunningCubit requestRunning;
    BLEisZaehlerScanningCubit scanning;
    HinweisCubit hinweis;
    MessageRecorder messages;
    FakeClock clock;

    BoxScreenServices services(bool isIOS = false);

    // The box's command ids since the last clear.
    QList<int> commands() const { return central.link().commands(); }
    void clearCommands() { m_seen = int(central.link().commands().size()); }
    QList<int> newCommands() const { return commands().mid(m_seen); }
    // Lets the event loop run until the box has received `expected` since the last clear and
    // its radio is idle; false when that does not happen in time.
    bool waitForCommands(const QList<int>& expected);
    // No command arrives while the event loop runs a moment.
    bool staysQuiet();
    // Moves the fake clock on, running what comes due, and lets the event loop settle.
    void advance(std::chrono::milliseconds step);
    // Connects the box and marks the link holder connected, as the dashboard does.
    bool connectBox();
    QStringList messageTexts() const;
    // The input text of the last command written to the box.
    QString lastInput() const;
    // A box with these meters in reach and these of them installed.
    void setMeters(const QList<BoxMeter>& inReach, const QStringList& installed);

private:
    int m_seen = 0;
};
