#include "FileOpener.h"

#include <QFile>
#include <QUrl>

std::unique_ptr<QIODevice> openWithQtFileAccess(const QString& address)
{
    const QUrl url(address);
    // A one-letter scheme is a Windows drive ("C:/..."), not a URL.
    const bool isUrl = url.scheme().size() > 1;
    auto file = std::make_unique<QFile>(isUrl && url.isLocalFile() ? url.toLocalFile() : address);
    file->open(QIODevice::ReadOnly);
    return file;
}
