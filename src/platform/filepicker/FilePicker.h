#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// One file the user picked: its name with extension and its local path.
struct PickedFile
{
    QString name;
    QString path;
};

// How a pick ended. Unsupported: the platform has no picker here (its error text in `error`).
struct FilePick
{
    enum Status { Picked, Cancelled, Unsupported, Failed };
    Status status = Cancelled;
    QList<PickedFile> files;
    QString error;
};

// The platform's picker for one file of any type.
//
// Desktop: QuickDialogFilePicker (Qt Quick Dialogs' FileDialog). Phones, to be registered by
// their hosts under the same name: Android starts ACTION_OPEN_DOCUMENT through QJniObject and
// copies the chosen content:// document into the application's cache folder, whose path it
// returns; iOS presents a UIDocumentPickerViewController (asCopy), which hands back a local
// copy. Both report a refused or missing picker as Unsupported with the platform's text.
class FilePicker : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "file_picker";
    using QObject::QObject;

    // `screen` is the QML item that asks; the dialog opens over its window.
    virtual QCoro::Task<FilePick> pickFile(QObject* screen) = 0;
};
