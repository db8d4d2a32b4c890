#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// One file the user picked: its name with extension and its address, a local path or a
// document address such as content:// (read through Qt's file access, never as a path).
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
// Desktop: QuickDialogFilePicker (Qt Quick Dialogs' FileDialog). Phones, registered by their
// hosts under the same name: Android (AndroidFilePicker) starts ACTION_OPEN_DOCUMENT and hands
// back the chosen content:// address with its display name; iOS (DarwinFilePicker) presents a
// UIDocumentPickerViewController (asCopy), which hands back a local copy. Both report a
// refused or missing picker as Unsupported with the platform's text.
class FilePicker : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "file_picker";
    using QObject::QObject;

    // `screen` is the QML item that asks; the dialog opens over its window.
    virtual QCoro::Task<FilePick> pickFile(QObject* screen) = 0;
};
