/*
 * Converts between JSON values and Qt types with strict type checks. Request bodies are parsed
 * with a nesting limit, and fields are read as optionals that stay empty on a wrong type. Database
 * QVariants are written as JSON text, numbers or null.
 */
#include "JsonFields.h"

namespace JsonFields {

namespace {
// Thrown by the parser callback: it stops the parser at once.
struct TooDeep
{};
} // namespace

Json parseBounded(const QByteArray& body)
{
    // Throwing from the callback stops the parse at the first container that opens too deep,
    // before it is stored.
    const Json::parser_callback_t bound = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        // The whole body must be one JSON value; trailing bytes or invalid UTF-8 raise a parse
        // error. Any failure gives null, the same value a body of plain "null" yields.
        return Json::parse(body.cbegin(), body.cend(), bound);
    } catch (const TooDeep&) {
    } catch (const Json::exception&) {
    }
    return nullptr;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::optional<QString> string(const Json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return text(it->get<std::string>());
}

std::optional<QString> stringOrInteger(const Json& object, const char* key)
{
    if (auto value = string(object, key))
        return value;
    const auto it = object.find(key);
    // An integer such as 42 becomes "42". A number with a fraction part such as 42.0 is not an
    // integer and yields nothing.
    if (it != object.end() && it->is_number_integer())
        return QString::number(it->get<qint64>());
    return std::nullopt;
}

std::optional<double> number(const Json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    // Any JSON number is accepted; integers are converted to double.
    return it->get<double>();
}

Json textOrNull(const QVariant& value)
{
    if (value.isNull())
        return nullptr;
    return utf8(value.toString());
}

Json realOrNull(const QVariant& value)
{
    if (value.isNull())
        return nullptr;
    return value.toDouble();
}

} // namespace JsonFields
