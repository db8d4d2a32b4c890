#pragma once

#include "platform/filepicker/FilePicker.h"

#include <QJniObject>

// A document another app hands us as an android.net.Uri: its content:// address, which Qt's
// file access opens, and the name the providing app gives it (OpenableColumns.DISPLAY_NAME),
// since the address itself says nothing about the file's name or extension.
class AndroidDocuments
{
public:
    static PickedFile fromUri(const QJniObject& uri);
};
