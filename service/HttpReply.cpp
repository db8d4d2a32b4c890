/*
 * Builds the service's answers. JSON answers wrap their result in the four-key envelope and are
 * serialized on one line, while raw answers take their status, content type and body as given.
 */
#include "HttpReply.h"

nlohmann::ordered_json HttpReply::envelope(bool success, const std::string& message,
                                           const std::string& value, int code)
{
    return {{"bSuccess", success}, {"sMessage", message}, {"sValue", value}, {"iValue", code}};
}

HttpReply HttpReply::json(const nlohmann::ordered_json& document, int status)
{
    HttpReply reply;
    reply.status = status;
    // An indent of -1 writes everything on one line without spaces. The replace handler puts the
    // replacement character in place of invalid UTF-8 in strings instead of throwing, so any text
    // coming from the database can still be answered.
    const std::string text =
        document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    reply.body = QByteArray(text.data(), qsizetype(text.size()));
    return reply;
}

HttpReply HttpReply::success(const std::string& message, const std::string& value, int code)
{
    return json(envelope(true, message, value, code));
}

HttpReply HttpReply::failure(const std::string& message, int status, int code)
{
    // A failure is still sent with HTTP 200 unless a status is given, so the client reads the
    // outcome from bSuccess; sValue stays an empty string.
    return json(envelope(false, message, {}, code), status);
}

HttpReply HttpReply::raw(int status, QByteArray contentType, QByteArray body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = std::move(contentType);
    reply.body = std::move(body);
    return reply;
}
