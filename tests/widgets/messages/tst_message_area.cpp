#include "app/ZelvoraApplication.h"
#include "gui/GuiHarness.h"
#include "platform/Platform.h"
#include "widgets/messages/Messenger.h"

#include <QApplication>
#include <QSettings>
#include <QTest>

// The root's message area draws the messenger's lanes: on phones an "Offline" toast appears
// while the attention bar is up; on the desktop it waits behind it in the one queue.
class MessageAreaTest : public QObject
{
    Q_OBJECT
private slots:
    void offlineToastBesideAttentionBar();
};

void MessageAreaTest::offlineToastBesideAttentionBar()
{
    QSettings().clear();
    GuiHarness gui;
    QVERIFY(gui.service.isRunning());
    QVERIFY(gui.launch());
    Messenger& messenger = gui.app().messenger();
    messenger.showAttention(QStringLiteral("Zähler scannen abgebrochen."));
    messenger.showOfflineToast();
    QVERIFY(gui.waitForItem("snackBarOk"));
    QCOMPARE(gui.item("snackBarText")->property("text").toString(),
             QStringLiteral("Zähler scannen abgebrochen."));
    if (Platform::flags().isMobile) {
        QVERIFY(gui.waitForItem("toast"));
        QCOMPARE(gui.item("toastText")->property("text").toString(), QStringLiteral("Offline"));
    } else {
        QVERIFY(!gui.item("toast"));
        QVERIFY(gui.click("snackBarOk"));
        QTRY_COMPARE(gui.item("snackBarText")->property("text").toString(),
                     QStringLiteral("Offline"));
    }
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvora"));
    QApplication::setApplicationName(QStringLiteral("ZelvoraMessageAreaTest"));
    MessageAreaTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_message_area.moc"
