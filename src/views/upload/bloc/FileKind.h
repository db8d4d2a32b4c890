#pragma once

#include <QString>

// The icon kind of a file by its extension, compared exactly: only the spellings listed get an
// icon (".jpeg" does, ".JPEG" does not).
class FileKind
{
public:
    // "pdf", "xml", "csv", "image", "video", or "" for no icon.
    static QString of(const QString& extension);
};
