#pragma once

#include "platform/barcode/BarcodeScanner.h"

#include <functional>

// Decodes a QR code from an image file the user picks; where no camera is at hand, and in
// tests, which hand in the file directly.
class ImageFileBarcodeScanner : public BarcodeScanner
{
    Q_OBJECT
public:
    // Yields the chosen file's path, or "" when the user cancelled.
    using FileChooser = std::function<QCoro::Task<QString>()>;

    explicit ImageFileBarcodeScanner(FileChooser chooser, QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> scan(Request request) override;

    // A chooser that opens the desktop's file dialog for pictures.
    static FileChooser fileDialog();

private:
    FileChooser m_chooser;
};
