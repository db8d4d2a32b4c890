/*
 * Opens a Qt Quick Dialogs FileDialog built from inline QML in the asking item's engine. Its QML
 * signals and its destruction are relayed into one awaited closed(bool), and the selected URL is
 * then turned into a PickedFile. A screen without an engine, or a component that fails to create,
 * yields Unsupported. A rejected, destroyed or non-local choice yields the default Cancelled pick.
 */
#include "QuickDialogFilePicker.h"

#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <qcoro/qcorosignal.h>

namespace {
const QByteArray dialogSource = "import QtQuick.Dialogs\n"
                                "FileDialog { fileMode: FileDialog.OpenFile;"
                                " title: \"Zählerdatei auswählen\" }\n";

// The dialog's signals are declared in QML; this relays them as one typed signal to await.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void closed(bool accepted);
public slots:
    void onAccepted() { emit closed(true); }
    void onRejected() { emit closed(false); }
};
} // namespace

QCoro::Task<FilePick> QuickDialogFilePicker::pickFile(QObject* screen)
{
    QQmlEngine* engine = screen ? qmlEngine(screen) : nullptr;
    if (!engine) {
        co_return FilePick{FilePick::Unsupported, {}, QStringLiteral("no QML engine")};
    }
    QQmlComponent component(engine);
    component.setData(dialogSource, QUrl());
    QPointer<QObject> dialog = component.create();
    if (!dialog) {
        co_return FilePick{FilePick::Unsupported, {}, component.errorString()};
    }
    // Parented to the screen so that the dialog goes away with it.
    dialog->setParent(screen);
    if (auto* item = qobject_cast<QQuickItem*>(screen); item && item->window()) {
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(item->window()));
    }
    // Lives in this frame, so that a dialog closed with its screen still ends the wait.
    DialogOutcome outcome;
    // These signals exist only in QML, so they are connected by name.
    connect(dialog, SIGNAL(accepted()), &outcome, SLOT(onAccepted()));
    connect(dialog, SIGNAL(rejected()), &outcome, SLOT(onRejected()));
    connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::onRejected);
    QMetaObject::invokeMethod(dialog, "open");
    const bool accepted = co_await qCoro(&outcome, &DialogOutcome::closed);
    if (!dialog) {
        co_return FilePick{};
    }
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    dialog->deleteLater();
    if (!accepted || !chosen.isLocalFile()) {
        co_return FilePick{};
    }
    const QString path = chosen.toLocalFile();
    // The name is the path's last component: for example, /data/meter.csv gives meter.csv.
    co_return FilePick{FilePick::Picked, {{QFileInfo(path).fileName(), path}}, {}};
}

#include "QuickDialogFilePicker.moc"
#include "moc_QuickDialogFilePicker.cpp"
