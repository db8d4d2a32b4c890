// The consumption portal's stand-in page, as the application's web view loads it.
#include "JsonOutput.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

using Json = nlohmann::ordered_json;

class TestServicePortal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_service.isRunning(), qPrintable(m_service.errorString())); }

    void pageNamesTheLogin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shownLogin");
        QTest::addColumn<bool>("hasTable");

        // The path is appended unencoded; shownLogin is how the page must show it. "MIETER" keeps
        // its letter case on the page yet still gets the tenant's table, so the login is looked up
        // regardless of case.
        QTest::newRow("demo tenant") << "mieter"
                                     << "mieter" << true;
        QTest::newRow("login in other letter case") << "MIETER"
                                                    << "MIETER" << true;
        QTest::newRow("reader: no consumption") << "ableser"
                                                << "ableser" << false;
        QTest::newRow("unknown login") << "niemand"
                                       << "niemand" << false;
        // The percent-encoded markup is decoded and then HTML-escaped on the page: '<' becomes
        // &lt;, '&' becomes &amp; and '"' becomes &quot;.
        QTest::newRow("markup is escaped")
            << "%3Cscript%3Ealert(1)%3C%2Fscript%3E%26%22"
            << "&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;" << false;
        // %2F is decoded into the login rather than adding a path level, so this is not the 404
        // case of a path below a login.
        QTest::newRow("encoded slash stays in the login") << "a%2Fb"
                                                          << "a/b" << false;
    }

    void pageNamesTheLogin()
    {
        QFETCH(QString, path);
        QFETCH(QString, shownLogin);
        QFETCH(bool, hasTable);
        const HttpResult page = m_service.http().get("/portal/verbrauch/" + path);
        QCOMPARE(page.status, 200);
        QVERIFY(page.contentType.startsWith("text/html"));
        const QString html = QString::fromUtf8(page.body);
        QVERIFY2(html.contains("<title>Verbräuche von " + shownLogin + "</title>"),
                 qPrintable(html));
        QVERIFY(html.contains("<span id=\"login\">" + shownLogin + "</span>"));
        // No script element may appear, whatever the login contains.
        QVERIFY(!html.contains("<script"));
        // Exactly one of the two must appear: the table or the no-data text.
        QCOMPARE(html.contains("<table>"), hasTable);
        QCOMPARE(html.contains("keine Verbrauchsdaten"), !hasTable);
    }

    // A year's consumption is its year-end reading less the year before's.
    void consumptionFollowsYearEndReadings()
    {
        const Json readings = m_service.readings("Z-1003-01-01");
        QList<double> yearEnds; // newest first
        for (const Json& reading : readings) {
            // Year-end readings are recognised by the date prefix "31.12.", keeping the list's
            // newest-first order.
            if (reading["date"].get<std::string>().starts_with("31.12."))
                yearEnds.append(reading["value"].get<double>());
        }
        // Three year ends give the two yearly differences compared below.
        QCOMPARE(yearEnds.size(), 3);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QString html =
            QString::fromUtf8(m_service.http().get("/portal/verbrauch/mieter").body);
        // Captures the text of each number cell in page order; the first two cells must be the two
        // newest years.
        const QRegularExpression numbers(QStringLiteral("<td class=\"zahl\">([^<]*)</td>"));
        QStringList shown;
        for (const auto& match : numbers.globalMatch(html))
            shown.append(match.captured(1));
        QVERIFY(shown.size() >= 2);
        // With year ends 300, 250 and 180, the page must show "50,0" and then "70,0": German
        // decimal comma, one decimal place.
        QCOMPARE(shown[0], german.toString(yearEnds[0] - yearEnds[1], 'f', 1));
        QCOMPARE(shown[1], german.toString(yearEnds[1] - yearEnds[2], 'f', 1));
    }

    void otherRequestsAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("post");
        QTest::addColumn<int>("status");

        // A POST to a valid page path gets 405; paths with no login or a level below a login get
        // 404.
        QTest::newRow("POST") << "/portal/verbrauch/mieter" << true << 405;
        QTest::newRow("no login") << "/portal/verbrauch/" << false << 404;
        QTest::newRow("below a login") << "/portal/verbrauch/mieter/x" << false << 404;
    }

    void otherRequestsAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(bool, post);
        const HttpResult result =
            post ? m_service.http().post(path, "x", "text/plain") : m_service.http().get(path);
        QTEST(result.status, "status");
    }

private:
    ReferenceService m_service;
};

QTEST_GUILESS_MAIN(TestServicePortal)
#include "tst_service_portal.moc"
