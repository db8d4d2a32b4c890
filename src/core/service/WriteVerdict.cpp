#include "WriteVerdict.h"

#include "json/JsonDecodeError.h"
#include "service/ServiceAnswer.h"
#include "service/ServiceHttp.h"

namespace {
// The service's answer when the session in the post is not (or no longer) open.
bool refusedForSession(const QString& message)
{
    return message.startsWith(QLatin1String("Check Session failed"), Qt::CaseInsensitive);
}
} // namespace

WriteVerdict WriteVerdict::of(const HttpResponse& response, bool sessionKnownInvalid)
{
    if (!response.answered()) {
        return {Kind::NotDelivered, response.error};
    }
    if (response.status >= 500) {
        return {Kind::NotDelivered, QStringLiteral("status %1").arg(response.status)};
    }
    try {
        const ServiceAnswer answer = ServiceAnswer::parse(response.body);
        const bool success = answer.requireSuccessFlag();
        if (success) {
            return {Kind::Accepted, {}};
        }
        const QString message = answer.message();
        if (sessionKnownInvalid || refusedForSession(message)) {
            return {Kind::NotDelivered, QStringLiteral("session not open: ") + message};
        }
        return {Kind::Refused, message};
    } catch (const JsonDecodeError& error) {
        return {Kind::NotDelivered, QString::fromUtf8(error.what())};
    }
}
