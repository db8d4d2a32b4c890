#pragma once

#include "platform/filepicker/FilePicker.h"

// The desktop picker: Qt Quick Dialogs' FileDialog, opened in the asking screen's window and
// engine (native where the platform has a file dialog, Qt's own otherwise).
class QuickDialogFilePicker : public FilePicker
{
    Q_OBJECT
public:
    using FilePicker::FilePicker;

    QCoro::Task<FilePick> pickFile(QObject* screen) override;
};
