#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// Scans one code for the caller: the camera on phones, an image file elsewhere.
class BarcodeScanner : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "barcode_scanner";
    using QObject::QObject;

    struct Request
    {
        bool qrCodeOnly = true;
        bool torchSwitch = true;
        QString cancelLabel;
        // The line that sweeps the camera picture while it looks for a code.
        QString scanLineColor;
    };

    // The decoded text; nullopt when the scan was cancelled or failed.
    virtual QCoro::Task<std::optional<QString>> scan(Request request) = 0;
};
