/*
 * Turns a transfer outcome into the German text the user sees. Only a changed host key gets a
 * message, filled with the endpoint, the recorded fingerprint and the offered fingerprint, in that
 * order.
 */
#include "TransferOutcome.h"

QString transferOutcomeMessage(TransferOutcome outcome, const QString& endpoint,
                               const QString& recordedFingerprint,
                               const QString& offeredFingerprint)
{
    if (outcome == TransferOutcome::HostKeyChanged) {
        return QStringLiteral("Upload abgebrochen: Der Server %1 weist sich mit einem anderen "
                              "Schlüssel aus als bisher.\nGespeichert: %2\nAngeboten: %3\n"
                              "Hat der Betreiber den Schlüssel erneuert, wählen Sie in den "
                              "Einstellungen „Server-Schlüssel vergessen“; sonst wenden Sie sich "
                              "bitte an den Support.")
            .arg(endpoint, recordedFingerprint, offeredFingerprint);
    }
    // Every other outcome gets a null string, which callers read as "nothing to explain".
    return {};
}
