#pragma once

#include "platform/barcode/BarcodeScanner.h"
#include "platform/barcode/CameraScanSession.h"

// Scans with the camera: the application shows the camera page while a scan runs and feeds
// its frames to the decoder. For the phone hosts, which have a camera.
class CameraBarcodeScanner : public BarcodeScanner
{
    Q_OBJECT
public:
    using BarcodeScanner::BarcodeScanner;
    // A scan still shown ends as cancelled.
    ~CameraBarcodeScanner() override;

    CameraScanSession* session() { return &m_session; }

    // Nothing when the user cancelled, or when a scan is already shown.
    QCoro::Task<std::optional<QString>> scan(Request request) override;

private:
    CameraScanSession m_session;
};
