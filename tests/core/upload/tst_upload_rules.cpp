/*
 * Table-driven QtTest cases for two upload rules. The first is which extension a file name yields
 * and whether it fits a data point's filter. The second is which host and port text yields SFTP
 * access. Each *_data slot builds named rows, and the slot of the same name without the suffix
 * reads them with QFETCH, running once per row.
 */
#include "records/DatenpunktModel.h"
#include "upload/FileCompatibility.h"
#include "upload/SftpAccess.h"

#include <QTest>

// Which files fit a data point, and which data points can be reached by SFTP.
class UploadRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void compatibility_data();
    void compatibility();
    void sftpAccess_data();
    void sftpAccess();
};

void UploadRulesTest::compatibility_data()
{
    // The column order must match the order of the << values in every newRow below, and rows where
    // fits is false also carry the exact mismatch message.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("status");

    QTest::newRow("same extension") << "export.csv"
                                    << "*.csv"
                                    << ".csv" << true << "";
    // The match is case-sensitive both ways: here an upper-case extension fails a lower-case
    // filter, and the last row shows the reverse.
    QTest::newRow("letter case differs")
        << "EXPORT.CSV"
        << "*.csv"
        << ".CSV" << false << "Dateiformat .CSV nicht kompatibel mit *.csv.";
    QTest::newRow("other format") << "Zaehler.pdf"
                                  << "*.csv"
                                  << ".pdf" << false
                                  << "Dateiformat .pdf nicht kompatibel mit *.csv.";
    QTest::newRow("last extension counts")
        << "daten.csv.zip"
        << "*.csv"
        << ".zip" << false << "Dateiformat .zip nicht kompatibel mit *.csv.";
    // Rows with no extension expect an empty string, so the expected message has two blanks
    // between Dateiformat and nicht.
    QTest::newRow("no extension") << "README"
                                  << "*.csv"
                                  << "" << false << "Dateiformat  nicht kompatibel mit *.csv.";
    QTest::newRow("leading dot is no extension")
        << ".csv"
        << "*.csv"
        << "" << false << "Dateiformat  nicht kompatibel mit *.csv.";
    QTest::newRow("dot in a folder only")
        << "/home/a.b/export"
        << "*.b"
        << "" << false << "Dateiformat  nicht kompatibel mit *.b.";
    QTest::newRow("filter with another wildcard")
        << "export.csv"
        << "*.CSV"
        << ".csv" << false << "Dateiformat .csv nicht kompatibel mit *.CSV.";
}

void UploadRulesTest::compatibility()
{
    QFETCH(QString, fileName);
    QFETCH(QString, filter);
    QFETCH(QString, extension);
    QFETCH(bool, fits);
    QFETCH(QString, status);

    // QCOMPARE returns from the slot on failure, so fits and mismatchText are checked only after
    // extensionOf agreed, and both are fed the row's expected extension rather than a computed
    // one.
    QCOMPARE(FileCompatibility::extensionOf(fileName), extension);
    QCOMPARE(FileCompatibility::fits(extension, filter), fits);
    if (!fits) {
        QCOMPARE(FileCompatibility::mismatchText(extension, filter), status);
    }
}

void UploadRulesTest::sftpAccess_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("expectedPort"); // 0: not reachable by SFTP

    QTest::newRow("decimal port") << "sftp.example.org"
                                  << "2222" << 2222;
    QTest::newRow("blanks around") << " 10.0.0.5 "
                                   << " 22 " << 22;
    // Port text is read as decimal: 0022 gives 22, while 0x16 is rejected rather than read as hex,
    // and 0 and 70000 are both refused.
    QTest::newRow("leading zero is still decimal") << "h"
                                                   << "0022" << 22;
    QTest::newRow("hexadecimal text") << "h"
                                      << "0x16" << 0;
    QTest::newRow("port out of range") << "h"
                                       << "70000" << 0;
    QTest::newRow("port zero") << "h"
                               << "0" << 0;
    QTest::newRow("no host") << ""
                             << "22" << 0;
}

void UploadRulesTest::sftpAccess()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(int, expectedPort);

    DatenpunktModel point;
    point.host = host;
    point.port = port;
    // ftpUser is filled but never compared, while ftpPfad is expected back unchanged as
    // targetDirectory.
    point.ftpUser = QString("dp1002");
    point.ftpPfad = QString("/upload/1002");
    const auto access = SftpAccess::fromDatenpunkt(point);
    QCOMPARE(access.has_value(), expectedPort != 0);
    if (access) {
        QCOMPARE(int(access->port), expectedPort);
        QCOMPARE(access->endpoint(), host.trimmed() + ':' + QString::number(expectedPort));
        QCOMPARE(access->targetDirectory, QString("/upload/1002"));
    }
}

QTEST_GUILESS_MAIN(UploadRulesTest)
#include "tst_upload_rules.moc"
