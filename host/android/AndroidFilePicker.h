#pragma once

#include "platform/filepicker/FilePicker.h"

// The system's document picker (ACTION_OPEN_DOCUMENT, any type, openable documents only). The
// chosen document comes back as its content:// address, read later through Qt's file access;
// its read grant lasts while the activity lives.
class AndroidFilePicker : public FilePicker
{
    Q_OBJECT
public:
    using FilePicker::FilePicker;

    QCoro::Task<FilePick> pickFile(QObject* screen) override;
};
