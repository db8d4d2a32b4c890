#include "box/BoxProtocol.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"
#include "views/box/bloc/BLERequestedMTUCubit.h"
#include "views/box/bloc/BLEisZaehlerScanningCubit.h"
#include "views/box/bloc/HinweisCubit.h"

#include <QSignalSpy>
#include <QTest>

// The link state holders: their start values and when they tell their watchers.
class BoxLinkStateTest : public QObject
{
    Q_OBJECT
private slots:
    void freshStart();
    void booleanHolderPublication_data();
    void booleanHolderPublication();
    void copyWithoutListKeepsListObject();
    void montageListComparesEntriesByIdentity();
    void connectionMirrorFollowsHolder();
};

void BoxLinkStateTest::freshStart()
{
    QVERIFY(!BLEConnectedCubit().isConnected());
    QVERIFY(!BLERequestedMTUCubit().mtuRequested());
    QVERIFY(!BLERequestRunningCubit().requestRunning());
    QVERIFY(BLEisZaehlerScanningCubit().isZaehlerScanning());
    const HinweisCubit hinweis;
    QVERIFY(hinweis.state().montageList());
    QCOMPARE(hinweis.state().length(), 0);
    // Each holder starts with a list of its own.
    QVERIFY(HinweisCubit().state().montageList() != hinweis.state().montageList());
}

void BoxLinkStateTest::booleanHolderPublication_data()
{
    QTest::addColumn<QList<bool>>("updates");
    QTest::addColumn<int>("notifications");
    // Starting from false (true for the scanning flag, whose row inverts the values).
    QTest::newRow("first publication of the start value") << QList{false} << 1;
    QTest::newRow("equal value after a publication") << QList{false, false} << 1;
    QTest::newRow("changes") << QList{true, false, true} << 3;
    QTest::newRow("repeated change") << QList{true, true, false, false} << 2;
}

void BoxLinkStateTest::booleanHolderPublication()
{
    QFETCH(QList<bool>, updates);
    QFETCH(int, notifications);

    BLEConnectedCubit connected;
    BLERequestedMTUCubit mtu;
    BLERequestRunningCubit running;
    BLEisZaehlerScanningCubit scanning;
    QSignalSpy connectedSpy(&connected, &BLEConnectedCubit::stateChanged);
    QSignalSpy mtuSpy(&mtu, &BLERequestedMTUCubit::stateChanged);
    QSignalSpy runningSpy(&running, &BLERequestRunningCubit::stateChanged);
    QSignalSpy scanningSpy(&scanning, &BLEisZaehlerScanningCubit::stateChanged);
    for (bool value : updates) {
        // Not awaited: the new state must be there right after the call.
        connected.updateBLEConnection(value);
        mtu.updateMTU(value);
        running.updateRequestRunning(value);
        scanning.updateScanning(!value);
        QCOMPARE(connected.isConnected(), value);
        QCOMPARE(mtu.mtuRequested(), value);
        QCOMPARE(running.requestRunning(), value);
        QCOMPARE(scanning.isZaehlerScanning(), !value);
    }
    QCOMPARE(connectedSpy.count(), notifications);
    QCOMPARE(mtuSpy.count(), notifications);
    QCOMPARE(runningSpy.count(), notifications);
    QCOMPARE(scanningSpy.count(), notifications);
}

void BoxLinkStateTest::copyWithoutListKeepsListObject()
{
    const auto list = std::make_shared<ZaehlerBoxList>();
    const HinweisState state(list);
    QCOMPARE(state.copyWith().montageList(), list);
    const auto other = std::make_shared<ZaehlerBoxList>();
    QCOMPARE(state.copyWith(other).montageList(), other);

    HinweisCubit cubit;
    cubit.updateMontageList(list);
    cubit.updateMontageList(nullptr);
    QCOMPARE(cubit.state().montageList(), list);
}

void BoxLinkStateTest::montageListComparesEntriesByIdentity()
{
    HinweisCubit cubit;
    QSignalSpy spy(&cubit, &HinweisCubit::stateChanged);
    const auto meter = std::make_shared<ZaehlerBoxModel>(ZaehlerBoxModel::addedByHand("12345678"));
    const auto list = std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{meter});
    cubit.updateMontageList(list);
    QCOMPARE(spy.count(), 1);

    // The same list, its entry changed in place: nobody is told.
    meter->saved = false;
    meter->hinweis = QStringLiteral("Keller");
    cubit.updateMontageList(list);
    QCOMPARE(spy.count(), 1);

    // Another list with the same entry objects is equal too.
    cubit.updateMontageList(std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{meter}));
    QCOMPARE(spy.count(), 1);

    // An equal-looking copy of the entry is another entry.
    const auto copy = std::make_shared<ZaehlerBoxModel>(*meter);
    cubit.updateMontageList(std::make_shared<ZaehlerBoxList>(ZaehlerBoxList{copy}));
    QCOMPARE(spy.count(), 2);

    // Growing the held list in place and handing it back changes nothing for the watchers.
    cubit.state().montageList()->push_back(meter);
    cubit.updateMontageList(cubit.state().montageList());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(cubit.state().length(), 2);
}

void BoxLinkStateTest::connectionMirrorFollowsHolder()
{
    BoxProtocol protocol(nullptr);
    BLEConnectedCubit holder;
    holder.updateBLEConnection(true);
    holder.mirrorInto(protocol);
    QVERIFY(protocol.state().bleConnected);
    holder.updateBLEConnection(false);
    QVERIFY(!protocol.state().bleConnected);
    holder.updateBLEConnection(true);
    QVERIFY(protocol.state().bleConnected);
}

QTEST_GUILESS_MAIN(BoxLinkStateTest)
#include "tst_box_link_state.moc"
