#pragma once

#include <QString>

struct HttpResponse;

// What an answer to a reading write means. Only the service's own envelope saying no to the
// reading is a refusal; everything else that is not a yes (no answer, a proxy's page, a 5xx, a
// session the service no longer knows) means the value did not arrive and must be kept.
struct WriteVerdict
{
    enum class Kind { Accepted, Refused, NotDelivered };

    Kind kind = Kind::NotDelivered;
    // Refused: the service's "sMessage" (may be empty). NotDelivered: why, for the log.
    QString text;
    // NotDelivered: why, in plain words for the reader ("keine Verbindung", ...).
    QString reason;

    // Refused: the service's reason, or a fixed text where it gave none.
    QString refusalText() const;

    // sessionKnownInvalid: the session check just before the write was answered with no.
    static WriteVerdict of(const HttpResponse& response, bool sessionKnownInvalid);
};

// Plain words for an answer that carried no verdict of the service.
namespace DeliveryFailure {
inline const QString noConnection = QStringLiteral("keine Verbindung");
inline const QString sessionExpired = QStringLiteral("Sitzung abgelaufen");
QString of(const HttpResponse& response);
} // namespace DeliveryFailure
