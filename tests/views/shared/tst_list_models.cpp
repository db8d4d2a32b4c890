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
};

void ListModelTest::modelsShowTheSharedRecords()
{
    auto properties = std::make_shared<LSResponse>();
    LSModel property;
    property.nr = "1001";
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
    flatModel.setResponse(std::make_shared<WohnungResponse>(WohnungResponse::fromJson(
        nlohmann::ordered_json::parse(R"({"wohnung":[{"Nr":3,"Ident":"W"}]})"))));
    QCOMPARE(flatModel.data(flatModel.index(0), WohnungListModel::LageRole).toString(),
             QString("-"));
    QCOMPARE(flatModel.data(flatModel.index(0), WohnungListModel::NrRole).toInt(), 3);

    auto meters = std::make_shared<ZaehlerResponse>();
    meters->zaehler.resize(3);
    ZaehlerListModel meterModel;
    QAbstractItemModelTester meterTester(&meterModel,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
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

QTEST_GUILESS_MAIN(ListModelTest)
#include "tst_list_models.moc"
