/*
 * Wires the box-screen test fixture: a recording simulated central, sessions keyed by device id,
 * and references into the default box's session, with scans on the fake clock and connects without
 * delay. Tests drive it by advancing the fake clock, waiting on the event loop for box commands,
 * and decoding what was written to a box's link back into requests. Commands are counted from a
 * mark set by clearCommands, so waitForCommands and staysQuiet judge only what arrived after it.
 */
#include "BoxScreenFixture.h"

#include "common/SystemClock.h"
#include "core/box/BoxLinkFixture.h"
#include "fakes/FakeClockRun.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <tuple>

using namespace std::chrono_literals;

QCoro::Task<Result<int>> RecordingBoxCentral::requestMtu(const QString& deviceId, int mtu)
{
    // Records how many commands the box link had already received when the MTU was asked for, so a
    // test can tell whether it came before the first chart command (0) or later.
    mtuRequests.append(int(link().commands().size()));
    return SimulatedBoxCentral::requestMtu(deviceId, mtu);
}

BoxScreenFixture::BoxScreenFixture()
    : sessions(&central, BoxLinkFixture::fastTiming(), SystemClock::instance(), &messages),
      session(sessions.of(boxId())), protocol(session.protocol()), connected(session.connected()),
      mtu(session.mtu()), requestRunning(session.requestRunning()), scanning(session.scanning()),
      hinweis(session.hinweis())
{
    central.setScanClock(clock);
    central.setConnectDelay(0ms);
}

BoxScreenFixture::~BoxScreenFixture()
{
    // Only keeps the central alive until its radio work has ended; a destructor cannot fail the
    // test, so the outcome of the wait is of no use here.
    std::ignore = QTest::qWaitFor([this] { return central.radioOperations() == 0; }, 10000);
}

BoxScreenServices BoxScreenFixture::servicesOf(const QString& deviceId, bool isIOS)
{
    BoxScreenServices shared;
    shared.central = &central;
    shared.messages = &messages;
    shared.clock = &clock;
    shared.isIOS = isIOS;
    return sessions.of(deviceId).services(shared);
}

bool BoxScreenFixture::waitForCommands(const QList<int>& expected)
{
    const bool arrived = QTest::qWaitFor(
        [&] { return newCommands().size() >= expected.size() && central.radioOperations() == 0; },
        10000);
    // Whatever came due on the fake clock is run before the exact comparison, so extra or missing
    // commands both fail, and the mismatch is logged.
    FakeClockRun::settle();
    if (!arrived || newCommands() != expected) {
        qWarning() << "box commands" << newCommands() << "expected" << expected;
        return false;
    }
    return true;
}

bool BoxScreenFixture::staysQuiet()
{
    const int before = int(commands().size());
    QTest::qWait(100);
    return commands().size() == before;
}

void BoxScreenFixture::advance(std::chrono::milliseconds step)
{
    // Settling before and after the step runs what was already due first, then what the step
    // brought due.
    FakeClockRun::settle();
    clock.advance(step);
    FakeClockRun::settle();
}

bool BoxScreenFixture::connectBox(const QString& deviceId)
{
    if (!QCoro::waitFor(central.connectDevice(deviceId)).ok()) {
        return false;
    }
    sessions.of(deviceId).connected().updateBLEConnection(true);
    return true;
}

QList<BoxScreenFixture::Request> BoxScreenFixture::requestsTo(const QString& deviceId) const
{
    // A request is the chunks written up to its end mark: Base64 of the header (the command id
    // first) and the input.
    QList<Request> requests;
    QByteArray chunks;
    for (const QByteArray& write : central.link(deviceId).writes()) {
        if (write != "#") {
            chunks.append(write);
            continue;
        }
        // Writes are joined until a "#" write ends a request. The joined Base64 decodes to a frame
        // whose first byte is the command id and whose bytes from offset 6 on are the UTF-8 input;
        // an empty frame gets id -1. The exchange empties chunks for the next request.
        const QByteArray frame = QByteArray::fromBase64(std::exchange(chunks, {}));
        requests.append(
            {frame.isEmpty() ? -1 : int(quint8(frame.at(0))), QString::fromUtf8(frame.mid(6))});
    }
    return requests;
}

QString BoxScreenFixture::lastInput() const
{
    const QList<Request> requests = requestsTo(boxId());
    return requests.isEmpty() ? QString() : requests.last().input;
}

void BoxScreenFixture::setMeters(const QList<BoxMeter>& inReach, const QStringList& installed)
{
    central.box().setMeters(inReach, installed);
}

QStringList BoxScreenFixture::messageTexts() const
{
    QStringList texts;
    for (const auto& message : messages.messages()) {
        texts.append(message.text);
    }
    return texts;
}
