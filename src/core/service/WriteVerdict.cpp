/*
 * Turns the HTTP answer to a reading write into a verdict, and gives plain words for answers that
 * carried none. WriteVerdict::of first sets aside answers that never reached the service's logic
 * (no answer, any 5xx). It then parses the envelope: a true flag is acceptance, and a false flag
 * is a refusal unless the session is known or reported as not open. A body that fails to decode
 * counts as not delivered. DeliveryFailure::of supplies the reader's wording in every
 * not-delivered case.
 */
#include "WriteVerdict.h"

#include "json/JsonDecodeError.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceHttp.h"

namespace {
// The service's answer when the session in the post is not (or no longer) open.
bool refusedForSession(const QString& message)
{
    // The match is by prefix and ignores case, so a message that carries further detail after
    // these words still counts.
    return message.startsWith(QLatin1String("Check Session failed"), Qt::CaseInsensitive);
}
} // namespace

QString WriteVerdict::refusalText() const
{
    return text.isEmpty() ? QStringLiteral("Der Wert wurde vom Dienst ohne Begründung abgelehnt.")
                          : text;
}

QString DeliveryFailure::of(const HttpResponse& response)
{
    if (!response.answered()) {
        return noConnection;
    }
    // A 503, for example, gives "Dienst nicht erreichbar (503)". A 2xx or 4xx falls through to the
    // last text, since this function is only reached for answers without a usable verdict.
    if (response.status >= 500) {
        return QStringLiteral("Dienst nicht erreichbar (%1)").arg(response.status);
    }
    // A proxy's or portal's page, or an answer that is no envelope of the service.
    return QStringLiteral("unerwartete Antwort (kein Dienst)");
}

WriteVerdict WriteVerdict::of(const HttpResponse& response, bool sessionKnownInvalid)
{
    if (!response.answered() || response.status >= 500) {
        const QString why =
            response.answered() ? QStringLiteral("status %1").arg(response.status) : response.error;
        return {Kind::NotDelivered, why, DeliveryFailure::of(response)};
    }
    try {
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        const bool success = answer.requireSuccessFlag();
        if (success) {
            return {Kind::Accepted, {}, {}};
        }
        const QString message = answer.message();
        // A check that already said no turns any refusal into not delivered, whatever the message
        // says, so the value is kept.
        if (sessionKnownInvalid || refusedForSession(message)) {
            return {Kind::NotDelivered, QStringLiteral("session not open: ") + message,
                    DeliveryFailure::sessionExpired};
        }
        return {Kind::Refused, message, {}};
    } catch (const JsonDecodeError& error) {
        return {Kind::NotDelivered, QString::fromUtf8(error.what()), DeliveryFailure::of(response)};
    }
}
