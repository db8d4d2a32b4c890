/*
 * Maps a file extension to an icon kind through a fixed table.
 */
#include "FileKind.h"

#include <QHash>

QString FileKind::of(const QString& extension)
{
    // The table is built once, on the first call, and shared by later calls.
    static const QHash<QString, QString> kinds = {
        {QStringLiteral(".PDF"), QStringLiteral("pdf")},
        {QStringLiteral(".pdf"), QStringLiteral("pdf")},
        {QStringLiteral(".xml"), QStringLiteral("xml")},
        {QStringLiteral(".XML"), QStringLiteral("xml")},
        {QStringLiteral(".csv"), QStringLiteral("csv")},
        {QStringLiteral(".CSV"), QStringLiteral("csv")},
        {QStringLiteral(".png"), QStringLiteral("image")},
        {QStringLiteral(".PNG"), QStringLiteral("image")},
        {QStringLiteral(".jpg"), QStringLiteral("image")},
        {QStringLiteral(".JPG"), QStringLiteral("image")},
        {QStringLiteral(".jpeg"), QStringLiteral("image")},
        {QStringLiteral(".mp4"), QStringLiteral("video")},
    };
    // value() answers an empty QString for any extension not in the table, including one without
    // the leading dot.
    return kinds.value(extension);
}
