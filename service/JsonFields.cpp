#include "JsonFields.h"

namespace JsonFields {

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
