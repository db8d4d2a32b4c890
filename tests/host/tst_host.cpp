/*
 * Exercises the host layer of the application: the plugin registry and the generated registrant
 * that fills it, platform detection and its environment override, the phone or tablet size rule,
 * URL launching through a recording launcher, and a full ZelvoraApplication start. initTestCase
 * switches QStandardPaths into test mode and empties the app data folder, so the start-up slots
 * write their store only into that test location and the damaged-store slot plants its file where
 * start() will open it. Several expectations branch on Platform::flags(), so the same slots hold
 * for desktop and phone runs.
 */
#include "GeneratedPluginRegistrant.h"
#include "app/ApplicationHolders.h"
#include "app/ZelvoraApplication.h"
#include "fixtures/RecordingLauncher.h"
#include "platform/DeviceType.h"
#include "platform/LaunchUrl.h"
#include "platform/LocalNotifications.h"
#include "platform/Platform.h"
#include "platform/PluginRegistry.h"
#include "platform/UrlLauncher.h"
#include "store/LocalStore.h"
#include "theme/AppPalette.h"
#include "theme/ThemeBloc.h"
#include "views/main/bloc/StoreRecoveryNotice.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

class HostTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pluginsAreRegisteredByNameInOrder();
    void pluginFromFactoryIsMadeOnFirstLookupOnce();
    void platformFlags_data();
    void platformFlags();
    void platformOverrideIsHonoured();
    void deviceType_data();
    void deviceType();
    void launchUrl();
    void startUpRegistersAdaptersHoldersAndNotificationsByPlatform();
    void damagedStoreIsKeptAndTheStartGoesOn();
};

void HostTest::initTestCase()
{
    // Test mode redirects standard locations to a test-only tree, so removing the app data folder
    // here never touches a real user's data.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

void HostTest::pluginsAreRegisteredByNameInOrder()
{
    PluginRegistry registry;
    RegisterGeneratedPlugins(registry);
    // The exact order is compared, so a registrant that lists these in another order fails even
    // with the same set.
    QStringList expected{"window_control",      "network_connectivity", "ble_central",
                         "local_notifications", "native_time_zone",     "package_info",
                         "app_directories",     "preferences",          "url_launcher",
                         "credential_store",    "barcode_scanner",      "share_receiver",
                         "file_picker"};
    // Only the phone paths scan: the desktop has no camera.
    if (!Platform::flags().isMobile) {
        expected.removeAll(QStringLiteral("barcode_scanner"));
    }
    QCOMPARE(registry.names(), expected);
    for (const QString& name : registry.names()) {
        QVERIFY2(registry.find(name), qPrintable(name));
    }
}

void HostTest::pluginFromFactoryIsMadeOnFirstLookupOnce()
{
    PluginRegistry registry;
    int made = 0;
    registry.registerPluginFactory(QStringLiteral("ble_central"), [&made] {
        ++made;
        return std::make_unique<QObject>();
    });
    // The name is listed as soon as the factory is registered, but the factory has not run yet.
    QCOMPARE(registry.names(), QStringList{"ble_central"});
    QCOMPARE(made, 0);
    QObject* first = registry.find(QStringLiteral("ble_central"));
    QVERIFY(first);
    // A second lookup returns the same object without calling the factory again.
    QCOMPARE(registry.find(QStringLiteral("ble_central")), first);
    QCOMPARE(made, 1);

    // A later registration replaces a factory not yet used, which then never runs.
    registry.registerPluginFactory(QStringLiteral("ble_central"), [&made] {
        ++made;
        return std::make_unique<QObject>();
    });
    registry.registerPlugin(QStringLiteral("ble_central"), std::make_unique<QObject>());
    QVERIFY(registry.find(QStringLiteral("ble_central")));
    // made stays 1: the second factory was replaced by the ready object before any lookup could
    // run it.
    QCOMPARE(made, 1);
}

void HostTest::platformFlags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isDesktop");
    QTest::addColumn<bool>("isMobile");
    QTest::addColumn<bool>("isWindows");
    QTest::newRow("android") << "android" << false << true << false;
    // The "IOS" and " linux " rows expect parse to ignore letter case and surrounding spaces.
    QTest::newRow("ios") << "IOS" << false << true << false;
    QTest::newRow("windows") << "windows" << true << false << true;
    QTest::newRow("macos") << "macos" << true << false << false;
    QTest::newRow("linux") << " linux " << true << false << false;
}

void HostTest::platformFlags()
{
    QFETCH(QString, name);
    const auto kind = Platform::parse(name);
    QVERIFY(kind);
    const auto flags = PlatformFlags::of(*kind);
    QTEST(flags.isDesktop, "isDesktop");
    QTEST(flags.isMobile, "isMobile");
    QTEST(flags.isWindows, "isWindows");
    QVERIFY(!flags.isWeb);
    // An unknown name yields an empty optional rather than a default platform.
    QVERIFY(!Platform::parse("fuchsia-ish"));
}

void HostTest::platformOverrideIsHonoured()
{
    // The suite runs this binary once as it is and once with ZELVORA_PLATFORM=android.
    const auto requested = Platform::parse(qEnvironmentVariable(Platform::overrideVariable));
    // When the variable is unset the empty name must parse to nothing, so kind() must then equal
    // the native platform.
    QCOMPARE(Platform::kind(), requested.value_or(Platform::native()));
}

void HostTest::deviceType_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("expected");
    // The rows pin the phone boundary at 550: 549 wide is a phone, 550 a tablet, 800 x 400 is
    // still a phone despite its width, and a NaN width is expected to give a tablet.
    QTest::newRow("549 x 800") << QSizeF(549, 800) << int(DeviceType::Phone);
    QTest::newRow("550 x 800") << QSizeF(550, 800) << int(DeviceType::Tablet);
    QTest::newRow("landscape phone") << QSizeF(800, 400) << int(DeviceType::Phone);
    QTest::newRow("not comparable") << QSizeF(std::nan(""), 300) << int(DeviceType::Tablet);
}

void HostTest::deviceType()
{
    QFETCH(QSizeF, size);
    QTEST(int(getDeviceType(size)), "expected");
}

void HostTest::launchUrl()
{
    RecordingLauncher launcher;
    // A successful launch reports no error and records the URL once.
    QVERIFY(!launchURL(launcher, "https://example.org/portal"));
    QCOMPARE(launcher.launched, QList<QUrl>{QUrl("https://example.org/portal")});

    launcher.canOpen = false;
    // When the launcher says it cannot open the URL, the error text names it and nothing more is
    // launched, so the count stays 1.
    QCOMPARE(launchURL(launcher, "zelvora://nowhere"),
             QString("Could not launch zelvora://nowhere"));
    QCOMPARE(launcher.launched.size(), 1);
}

void HostTest::startUpRegistersAdaptersHoldersAndNotificationsByPlatform()
{
    PluginRegistry plugins;
    RegisterGeneratedPlugins(plugins);
    ZelvoraApplication application(plugins, ServiceSettings{});
    QVERIFY(application.start());

    // The adapter type ids are compared in this exact order, which is not numeric.
    QCOMPARE(application.store().adapters().typeIds(),
             (std::vector<int>{0, 1, 3, 2, 4, 5, 8, 6, 7}));
    QVERIFY(application.store().filePath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    // The palette screens draw with follows the one theme holder.
    application.holders().theme().selectLight(true);
    QVERIFY(application.holders().palette().isLight());
    application.holders().theme().selectLight(false);
    QVERIFY(!application.holders().palette().isLight());

    // Notifications are prepared at start on phones only.
    const bool initialized = plugins.get<LocalNotifications>()->isInitialized();
    QCOMPARE(initialized, Platform::flags().isMobile);
}

void HostTest::damagedStoreIsKeptAndTheStartGoesOn()
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString file = QDir(directory).filePath(LocalStore::fileName);
    // The store file and its -wal and -shm side files are removed first, so the damaged bytes are
    // the only store state start() finds.
    QFile::remove(file);
    QFile::remove(file + "-wal");
    QFile::remove(file + "-shm");
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' cannot be a valid store, and the size check below recognises the kept copy
    // by this length.
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();

    PluginRegistry plugins;
    RegisterGeneratedPlugins(plugins);
    ZelvoraApplication application(plugins, ServiceSettings{});
    // The start is expected to log a critical message containing the store path; escaping keeps
    // the path's dots literal, and QtTest fails the slot if that message never arrives.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(file)));
    QVERIFY(application.start());
    QVERIFY(application.startProblem().isEmpty());

    // The damaged file is kept as it was beside the fresh store, and the reader is told.
    const QString copy = application.store().recovery().damagedCopy;
    QCOMPARE(QFileInfo(copy).path(), directory);
    QCOMPARE(QFileInfo(copy).size(), qint64(8192));
    QVERIFY(application.storeRecoveryNotice().text().startsWith(
        "Der lokale Speicher war beschädigt und wurde neu angelegt."));
    // Removes the kept copy so a later run does not find it in the app data folder.
    QFile::remove(copy);
}

QTEST_MAIN(HostTest)
#include "tst_host.moc"
