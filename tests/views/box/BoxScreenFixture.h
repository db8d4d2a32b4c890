#pragma once

#include "SimulatedBoxCentral.h"
#include "box/BoxProtocol.h"
#include "fakes/FakeClock.h"
#include "fakes/MessageRecorder.h"
#include "views/box/bloc/BoxScreenServices.h"
#include "views/box/bloc/BoxSessions.h"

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

// What the box screens' holders run against: the simulated boxes behind their sessions (fresh
// for each fixture), a message recorder, and a fake clock for the screens' own timers. The
// protocols' own pauses are shortened and on the real clock. The parts named here are those of
// the box in reach from the start.
class BoxScreenFixture
{
public:
    BoxScreenFixture();
    ~BoxScreenFixture();

    static QString boxId() { return QString::fromLatin1(SimulatedBoxCentral::boxId); }

    RecordingBoxCentral central;
    BoxSessions sessions;
    BoxSession& session;
    BoxProtocol& protocol;
    BLEConnectedCubit& connected;
    BLERequestedMTUCubit& mtu;
    BLERequestRunningCubit& requestRunning;
    BLEisZaehlerScanningCubit& scanning;
    HinweisCubit& hinweis;
    MessageRecorder messages;
    FakeClock clock;

    BoxScreenServices services(bool isIOS = false) { return servicesOf(boxId(), isIOS); }
    BoxScreenServices servicesOf(const QString& deviceId, bool isIOS = false);

    // The box's command ids since the last clear.
    QList<int> commands() const { return central.link(boxId()).commands(); }
    void clearCommands() { m_seen = int(commands().size()); }
    QList<int> newCommands() const { return commands().mid(m_seen); }
    // Lets the event loop run until the box has received `expected` since the last clear and
    // its radio is idle; false when that does not happen in time.
    bool waitForCommands(const QList<int>& expected);
    // No command arrives while the event loop runs a moment.
    bool staysQuiet();
    // Moves the fake clock on, running what comes due, and lets the event loop settle.
    void advance(std::chrono::milliseconds step);
    // Connects the box and marks its link holder connected, as the dashboard does.
    bool connectBox(const QString& deviceId = boxId());
    QStringList messageTexts() const;

    // A request as the box decoded it from the frame written to it.
    struct Request
    {
        int commandId = -1;
        QString input;
    };
    // Every request written to that box, in order.
    QList<Request> requestsTo(const QString& deviceId) const;
    // The input text of the last command written to the box.
    QString lastInput() const;
    // A box with these meters in reach and these of them installed.
    void setMeters(const QList<BoxMeter>& inReach, const QStringList& installed);

private:
    int m_seen = 0;
};
