/*
 * Scans by asking the injected chooser for a path, loading that file as a QImage and decoding a QR
 * code from it; fileDialog supplies the desktop chooser, which opens a non-blocking QFileDialog
 * and awaits its finished signal. A cancelled pick, an unreadable image and a picture without a
 * code all end the scan with nothing, told apart only in the log.
 */
#include "ImageFileBarcodeScanner.h"

#include "platform/barcode/QrImageDecoder.h"

#include <QDebug>
#include <QFileDialog>
#include <QImage>
#include <QPointer>
#include <qcoro/qcorosignal.h>

ImageFileBarcodeScanner::ImageFileBarcodeScanner(FileChooser chooser, QObject* parent)
    : BarcodeScanner(parent), m_chooser(std::move(chooser))
{}

QCoro::Task<std::optional<QString>> ImageFileBarcodeScanner::scan(Request request)
{
    Q_UNUSED(request)
    const QString path = co_await m_chooser();
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    const QImage image(path);
    if (image.isNull()) {
        qWarning().noquote() << "QR image not readable:" << path;
        co_return std::nullopt;
    }
    auto text = decodeQrCode(image);
    if (!text) {
        qInfo().noquote() << "No QR code found in" << path;
    }
    co_return text;
}

ImageFileBarcodeScanner::FileChooser ImageFileBarcodeScanner::fileDialog()
{
    return []() -> QCoro::Task<QString> {
        // The dialog deletes itself on close, so it is held through QPointer and checked before
        // its selection is read.
        QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QStringLiteral("QR-Code wählen"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp)"));
        dialog->open();
        const auto result = co_await qCoro(dialog.data(), &QDialog::finished);
        if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            co_return QString();
        }
        co_return dialog->selectedFiles().constFirst();
    };
}

#include "moc_ImageFileBarcodeScanner.cpp"
