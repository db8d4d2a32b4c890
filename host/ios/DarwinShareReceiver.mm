#include "DarwinShareReceiver.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {
const QString fileScheme = QStringLiteral("file");
} // namespace

DarwinShareReceiver::DarwinShareReceiver(QObject* parent) : ShareReceiver(parent)
{
    QDesktopServices::setUrlHandler(fileScheme, this, "openFile");
}

DarwinShareReceiver::~DarwinShareReceiver()
{
    QDesktopServices::unsetUrlHandler(fileScheme);
}

void DarwinShareReceiver::openFile(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return;
    }
    const QString path = url.toLocalFile();
    emit filesShared({{QFileInfo(path).fileName(), path}});
}
