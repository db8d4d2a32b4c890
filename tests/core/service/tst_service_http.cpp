/*
 * Runs ServiceHttp against two kinds of server: the shared reference service, made to send an
 * oversized answer through a fault on one path, and a local stall server that either sends without
 * end or trickles bytes. Each test builds its own ServiceHttp with chosen limits and a FakeClock,
 * so the request deadline passes only when the test advances that clock, while real time drives
 * the transfer itself. Faults set on the shared service are cleared after each request, so later
 * tests get normal answers.
 */
#include "AnswerStallServer.h"
#include "fakes/FakeClock.h"
#include "fixtures/ReferenceService.h"
#include "service/ServiceHttp.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace std::chrono_literals;

// Answers that are too long or never end are given up, so a hostile or broken server can
// neither fill the memory nor hold a request open.
class ServiceHttpTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void answerLengthLimit_data();
    void answerLengthLimit();
    void endlessAnswerIsCutAtTheLimit();
    void trickledAnswerEndsAtTheDeadline();
    void completeAnswerLeavesNoDeadlinePending();

private:
    std::unique_ptr<ReferenceService> m_service;
    QNetworkAccessManager m_network;
};

namespace {
// Awaits the request and stores its answer through the pointer, so a test can go on advancing the
// clock while the request is open; the optional stays empty until the request ends, which is what
// the test polls.
QCoro::Task<> keep(QCoro::Task<HttpResponse> request, std::optional<HttpResponse>* result)
{
    *result = co_await std::move(request);
}

// Default settings except for the answer size limit.
ServiceSettings limits(qint64 maxAnswerBytes)
{
    ServiceSettings settings;
    settings.maxAnswerBytes = maxAnswerBytes;
    return settings;
}
} // namespace

void ServiceHttpTest::initTestCase()
{
    m_service = std::make_unique<ReferenceService>();
    QVERIFY2(m_service->isRunning(), qPrintable(m_service->errorString()));
}

void ServiceHttpTest::answerLengthLimit_data()
{
    QTest::addColumn<qint64>("answerBytes"); // 0: the service's default for the fault
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("answered");

    constexpr qint64 defaultLimit = ServiceSettings::defaultMaxAnswerBytes;
    QTest::newRow("default huge answer, default limit") << qint64(0) << defaultLimit << false;
    // With a limit of 1048576 bytes, an answer of 1048577 is refused and one of exactly 1048576 is
    // kept, so the limit itself is allowed.
    QTest::newRow("just over the limit") << qint64(1024 * 1024 + 1) << qint64(1024 * 1024) << false;
    QTest::newRow("exactly the limit") << qint64(1024 * 1024) << qint64(1024 * 1024) << true;
    QTest::newRow("well below the limit") << qint64(4096) << defaultLimit << true;
}

void ServiceHttpTest::answerLengthLimit()
{
    QFETCH(qint64, answerBytes);
    QFETCH(qint64, limit);
    QFETCH(bool, answered);

    ServiceFault huge;
    huge.path = QStringLiteral("/app/MinVersion");
    huge.kind = ServiceFault::Kind::Huge;
    huge.size = answerBytes;
    QVERIFY(m_service->setFault(huge));
    FakeClock clock;
    ServiceHttp http(m_network, limits(limit), clock);
    const HttpResponse response = QCoro::waitFor(
        http.get(QUrl(m_service->baseUrl().toString() + QStringLiteral("/app/MinVersion"))));
    // Cleared before the checks, since a failed QCOMPARE returns at once and would leave the fault
    // on for the next row.
    QVERIFY(m_service->clearFaults());

    QCOMPARE(response.answered(), answered);
    if (answered) {
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body.size(), answerBytes);
    } else {
        QVERIFY(response.body.isEmpty());
        QCOMPARE(response.error, QStringLiteral("The answer is longer than %1 bytes").arg(limit));
    }
}

void ServiceHttpTest::endlessAnswerIsCutAtTheLimit()
{
    // No length announced: the bytes received decide.
    AnswerStallServer server(AnswerStallServer::Mode::Endless);
    FakeClock clock;
    ServiceHttp http(m_network, limits(1024 * 1024), clock);
    const HttpResponse response = QCoro::waitFor(
        http.get(QUrl(QStringLiteral("http://127.0.0.1:%1/app/MinVersion").arg(server.port()))));
    QVERIFY(!response.answered());
    // 1024 * 1024 is 1048576, the figure the error names.
    QCOMPARE(response.error, QStringLiteral("The answer is longer than 1048576 bytes"));
    // The server must see the client close the connection, so the cut answer does not keep the
    // socket open.
    QTRY_VERIFY_WITH_TIMEOUT(server.clientLeft(), 30000);
}

void ServiceHttpTest::trickledAnswerEndsAtTheDeadline()
{
    // A byte every 20 ms keeps the inactivity time-out from ever passing.
    AnswerStallServer server(AnswerStallServer::Mode::Trickle);
    FakeClock clock;
    ServiceSettings settings;
    settings.requestDeadlineMs = 60000;
    ServiceHttp http(m_network, settings, clock);
    std::optional<HttpResponse> response;
    keep(http.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(server.port()))), &response);

    QTRY_VERIFY(server.bodyBytesSent() >= 3);
    // One millisecond short of the 60000 ms deadline: the request must stay open.
    clock.advance(59999ms);
    // Still open while bytes go on arriving.
    const qint64 sent = server.bodyBytesSent();
    QTRY_VERIFY(server.bodyBytesSent() >= sent + 3);
    QVERIFY(!response);
    // This reaches the deadline exactly, which ends the request even though bytes still arrive.
    clock.advance(1ms);
    QTRY_VERIFY(response);
    QVERIFY(!response->answered());
    QCOMPARE(response->error, QStringLiteral("No complete answer within 60000 ms"));
    QTRY_VERIFY_WITH_TIMEOUT(server.clientLeft(), 30000);
}

void ServiceHttpTest::completeAnswerLeavesNoDeadlinePending()
{
    FakeClock clock;
    ServiceHttp http(m_network, ServiceSettings{}, clock);
    const HttpResponse response = QCoro::waitFor(
        http.get(QUrl(m_service->baseUrl().toString() + QStringLiteral("/app/MinVersion"))));
    QCOMPARE(response.status, 200);
    // No alarm may remain pending on the clock once a complete answer is in, so no deadline
    // outlives its request.
    QCOMPARE(clock.pendingAlarms(), 0);
}

QTEST_GUILESS_MAIN(ServiceHttpTest)
#include "tst_service_http.moc"
