#pragma once

#include "platform/filepicker/FilePicker.h"

// The system's document picker (UIDocumentPickerViewController for any data, as a copy),
// presented over the asking screen's window. The copy lies in the app's temporary folder and
// comes back as a local path with the document's name.
class DarwinFilePicker : public FilePicker
{
    Q_OBJECT
public:
    using FilePicker::FilePicker;

    QCoro::Task<FilePick> pickFile(QObject* screen) override;
};
