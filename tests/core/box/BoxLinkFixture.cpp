#include "BoxLinkFixture.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <tuple>

using namespace std::chrono_literals;

BoxProtocolTiming BoxLinkFixture::fastTiming()
{
    BoxProtocolTiming timing;
    timing.pauseBeforeEndMark = 0ms;
    timing.pauseBeforeRead = 0ms;
    timing.pauseBeforeFinalRead = 0ms;
    timing.pauseBeforeRetry = 10ms;
    // Generous: a loaded machine must never hit it on a command that works.
    timing.silenceLimit = 15s;
    return timing;
}

BoxLinkFixture::BoxLinkFixture(BoxProtocolTiming timing) : m_protocol(&m_central, timing) {}

BoxLinkFixture::~BoxLinkFixture()
{
    // Otherwise that read's coroutines are still waiting when the test program ends. A destructor
    // cannot fail the test, so the outcome of the wait is of no use here.
    std::ignore = QTest::qWaitFor([this] { return m_central.radioOperations() == 0; }, 30000);
}

bool BoxLinkFixture::connect()
{
    const QString id = QString::fromLatin1(SimulatedBoxCentral::boxId);
    if (!QCoro::waitFor(m_central.connectDevice(id)).ok()) {
        return false;
    }
    auto services = QCoro::waitFor(m_central.discoverServices(id));
    m_services = services.value.value_or(QList<BleService>());
    return services.ok();
}

std::optional<QString> BoxLinkFixture::run(quint8 commandId, const QString& input)
{
    return QCoro::waitFor(m_protocol.bleWriteReadLogic(commandId, input, m_services));
}
