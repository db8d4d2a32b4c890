#include "BoxScreenFixture.h"

#include "core/box/BoxLinkFixture.h"
#include "fakes/FakeClockRun.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace std::chrono_literals;

QCoro::Task<Result<int>> RecordingBoxCentral::requestMtu(const QString& deviceId, int mtu)
{
    mtuRequests.append(int(link().commands().size()));
    return SimulatedBoxCentral::requestMtu(deviceId, mtu);
}

BoxScreenFixture::BoxScreenFixture() : protocol(&central, BoxLinkFixture::fastTiming())
{
    central.setScanClock(clock);
    central.setConnectDelay(0ms);
    connected.mirrorInto(protocol);
}

BoxScreenFixture::~BoxScreenFixture()
{
    QTest::qWaitFor([this] { return central.radioOperations() == 0; }, 10000);
}

BoxScreenServices BoxScreenFixture::services(bool isIOS)
{
    BoxScreenServices services;
    services.central = &central;
    services.protocol = &protocol;
    services.connected = &connected;
    services.mtu = &mtu;
    services.requestRunning = &requestRunning;
    services.scanning = &scanning;
    services.hinweis = &hinweis;
    services.messages = &messages;
    services.clock = &clock;
    services.isIOS = isIOS;
    return services;
}

bool BoxScreenFixture::waitForCommands(const QList<int>& expected)
{
    const bool arrived = QTest::qWaitFor(
        [&] { return newCommands().size() >= expected.size() && central.radioOperations() == 0; },
        10000);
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
    FakeClockRun::settle();
    clock.advance(step);
    FakeClockRun::settle();
}

bool BoxScreenFixture::connectBox()
{
    if (!QCoro::waitFor(central.connectDevice(boxId())).ok()) {
        return false;
    }
    connected.updateBLEConnection(true);
    return true;
}

QString BoxScreenFixture::lastInput() const
{
    // The writes since the end mark before the last one form the last request.
    const QList<QByteArray>& writes = central.link().writes();
    QByteArray request;
    for (qsizetype i = writes.size() - 2; i >= 0 && writes.at(i) != "#"; --i) {
        request.prepend(writes.at(i));
    }
    return QString::fromUtf8(QByteArray::fromBase64(request).mid(6));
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
