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
// quietly.
QString transferOutcomeMessage(TransferOutcome outcome, const QString& endpoint);
