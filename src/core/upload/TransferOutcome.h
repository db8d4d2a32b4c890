#pragma once

#include <QString>

// How a file transfer ended.
enum class TransferOutcome {
    Uploaded,
    Cancelled,
    LocalFileUnreadable,
    ConnectFailed,
    HostKeyChanged,
    AuthenticationFailed,
    TransferFailed,
};

// The German text a user sees for an outcome that needs explaining; "" where the upload ends
// quietly. A changed host key names both fingerprints, recorded and offered, so that the user
// can compare them with what the server's operator reports.
QString transferOutcomeMessage(TransferOutcome outcome, const QString& endpoint,
                               const QString& recordedFingerprint = {},
                               const QString& offeredFingerprint = {});
