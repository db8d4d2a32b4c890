#include "TransferOutcome.h"

QString transferOutcomeMessage(TransferOutcome outcome, const QString& endpoint)
{
    if (outcome == TransferOutcome::HostKeyChanged) {
        return QStringLiteral("Upload abgebrochen: Der Server %1 weist sich mit einem anderen "
                              "Schlüssel aus als bisher. Bitte wenden Sie sich an den Support.")
            .arg(endpoint);
    }
    return {};
}
