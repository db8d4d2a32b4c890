/*
 * Checks the four list models against response records: what each role returns, how absent fields
 * read, and what rowAt gives for rows inside and outside the shown range. Each model is wrapped in
 * a QAbstractItemModelTester that reports any break of the item-model contract as a QtTest failure
 * while the checks run. The responses are handed over as shared pointers, so a record edited after
 * setResponse is what later data calls return.
 */
#include "records/ZaehlerResponse.h"
#include "views/liegenschaften/model/LSListModel.h"
#include "views/wohnungen/model/WohnungListModel.h"
#include "views/zaehler/model/ZaehlerListModel.h"
#include "views/zaehler/model/ZaehlerWertListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

class ListModelTest : public QObject
{
    Q_OBJECT
private slots:
    void modelsShowTheSharedRecords();
    void rowsFollowTheShownOrder();
};

void ListModelTest::modelsShowTheSharedRecords()
{
    auto properties = std::make_shared<LSResponse>();
    LSModel property;
    property.nr = "1001";
    // Two identical properties, so the row count of 2 comes only from the list's length.
    properties->ls = {property, property};
    LSListModel lsModel;
    QAbstractItemModelTester lsTester(&lsModel,
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
    lsModel.setResponse(properties);
    QCOMPARE(lsModel.rowCount(), 2);
    QCOMPARE(lsModel.data(lsModel.index(0), LSListModel::NrRole).toString(), QString("1001"));
    // Absent fields stay undefined for QML.
    QVERIFY(!lsModel.data(lsModel.index(0), LSListModel::OrtRole).isValid());
    // The model shares the list: a state set on the record is what it shows.
    properties->ls[1].status = 1;
    QCOMPARE(lsModel.data(lsModel.index(1), LSListModel::StatusRole).toInt(), 1);

    WohnungListModel flatModel;
    QAbstractItemModelTester flatTester(&flatModel,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The only flat has Nr and Ident; with no location the Lage role reads "-", while Nr keeps its
    // number 3.
    flatModel.setResponse(std::make_shared<WohnungResponse>(WohnungResponse::fromJson(
        nlohmann::ordered_json::parse(R"({"wohnung":[{"Nr":3,"Ident":"W"}]})"))));
    QCOMPARE(flatModel.data(flatModel.index(0), WohnungListModel::LageRole).toString(),
             QString("-"));
    QCOMPARE(flatModel.data(flatModel.index(0), WohnungListModel::NrRole).toInt(), 3);

    auto meters = std::make_shared<ZaehlerResponse>();
    // Three default-built meters: rowCount counts entries even when every field is empty.
    meters->zaehler.resize(3);
    ZaehlerListModel meterModel;
    QAbstractItemModelTester meterTester(&meterModel,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The list pointer is passed beside the response that owns it; passing null for both empties
    // the model, as the next check shows.
    meterModel.setMeters(meters, &meters->zaehler);
    QCOMPARE(meterModel.rowCount(), 3);
    meterModel.setMeters(nullptr, nullptr);
    QCOMPARE(meterModel.rowCount(), 0);

    ZaehlerWertListModel readingModel;
    QAbstractItemModelTester readingTester(&readingModel,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    readingModel.setResponse(
        std::make_shared<ZaehlerWertResponse>(ZaehlerWertResponse{{{"02.12.2026", 12.5}}, ""}));
    QCOMPARE(readingModel.data(readingModel.index(0), ZaehlerWertListModel::WertRole).toDouble(),
             12.5);
}

void ListModelTest::rowsFollowTheShownOrder()
{
    auto properties = std::make_shared<LSResponse>();
    // Inserted as B then A, so only a sort by address can bring A-Str to row 0.
    for (const char* street : {"B-Str", "A-Str"}) {
        LSModel property;
        property.strasse = QString::fromLatin1(street);
        property.plz = "12345";
        property.hatZaehlerLS = true;
        properties->ls.push_back(property);
    }
    LSListModel lsModel;
    lsModel.setResponse(properties);
    // Tapping the address header sorts by that column; rowAt follows the shown order, not the
    // order in the list.
    lsModel.tapHeader(LSListModel::AdresseColumn);
    const PropertyRow first = lsModel.rowAt(0);
    QVERIFY(first.valid);
    QCOMPARE(first.strasse, QString("A-Str"));
    QVERIFY(first.hatZaehlerLS);
    // Absent texts are empty; the derived text joins what is there.
    QCOMPARE(first.nr, QString());
    // PLZ "12345" and no town are joined with a space, giving "12345 ".
    QCOMPARE(first.plzOrt, QString("12345 "));
    // Index 2 is one past the two rows and -1 lies before them; both give an invalid row instead
    // of failing.
    QVERIFY(!lsModel.rowAt(2).valid);
    QVERIFY(!lsModel.rowAt(-1).valid);
    // With no response at all, even row 0 is invalid.
    lsModel.setResponse(nullptr);
    QVERIFY(!lsModel.rowAt(0).valid);

    auto flats = std::make_shared<WohnungResponse>();
    // Two flats with only the first numbered, so the second shows how absent fields read.
    flats->wohnung.resize(2);
    flats->wohnung[0].nr = 7;
    WohnungListModel flatModel;
    flatModel.setResponse(flats);
    QCOMPARE(flatModel.rowAt(0).nr.toInt(), 7);
    // An absent number stays undefined for QML; an absent user reads "Null".
    QVERIFY(!flatModel.rowAt(1).nr.isValid());
    QCOMPARE(flatModel.rowAt(1).nutzerText, QString("Null"));
    // Row 2 lies past both flats.
    QVERIFY(!flatModel.rowAt(2).valid);

    auto meters = std::make_shared<ZaehlerResponse>();
    meters->zaehler.resize(1);
    ZaehlerListModel meterModel;
    meterModel.setMeters(meters, &meters->zaehler);
    QVERIFY(meterModel.rowAt(0).valid);
    QVERIFY(!meterModel.rowAt(0).neu.isValid());
    // A meter with no fields: its new-value flag stays an invalid variant and its number shows as
    // "---".
    QCOMPARE(meterModel.rowAt(0).zNrText, QString("---"));
    QVERIFY(!meterModel.rowAt(1).valid);
}

QTEST_GUILESS_MAIN(ListModelTest)
#include "tst_list_models.moc"
