/*
 * Parses one service answer into a JSON object and reads its standard keys in two manners. The
 * lenient readers (success, message, value, and intValue on absence) return a default. The require
 * readers throw JsonDecodeError, so a caller chooses whether a missing key is a plain answer or a
 * malformed one.
 */
#include "ServiceAnswer.h"

#include "json/BoundedJson.h"
#include "json/JsonDecodeError.h"

ServiceAnswer ServiceAnswer::parse(const QByteArray& body)
{
    ServiceAnswer answer;
    std::string error;
    answer.m_json =
        BoundedJson::parse(std::string_view(body.constData(), std::size_t(body.size())), &error);
    // A discarded value is how the bounded parser reports failure; its reason is in error.
    if (answer.m_json.is_discarded()) {
        throw JsonDecodeError("The service's answer is no usable JSON: " + error);
    }
    if (!answer.m_json.is_object()) {
        throw JsonDecodeError("The service's answer is no JSON object");
    }
    return answer;
}

// A text "true" or the number 1 counts as false.
bool ServiceAnswer::success() const
{
    const auto it = m_json.find("bSuccess");
    return it != m_json.end() && it->is_boolean() && it->get<bool>();
}

bool ServiceAnswer::requireSuccessFlag() const
{
    const auto it = m_json.find("bSuccess");
    if (it == m_json.end() || !it->is_boolean()) {
        throw JsonDecodeError("The service's answer has no boolean \"bSuccess\"");
    }
    return it->get<bool>();
}

// An absent key or a non-text value gives an empty text.
QString ServiceAnswer::message() const
{
    const auto it = m_json.find("sMessage");
    if (it == m_json.end() || !it->is_string()) {
        return {};
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> ServiceAnswer::value() const
{
    const auto it = m_json.find("sValue");
    if (it == m_json.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    // 42 gives "42", -7 gives "-7", 2.5 gives its JSON text "2.5"; a boolean, array or object
    // gives nothing.
    if (it->is_number_unsigned()) {
        return QString::number(it->get<std::uint64_t>());
    }
    if (it->is_number_integer()) {
        return QString::number(it->get<qint64>());
    }
    if (it->is_number()) {
        return QString::fromStdString(it->dump());
    }
    return std::nullopt;
}

namespace {
// 9223372036854775808 and 12.0 both throw; -3 and 42 are returned as they are.
qint64 integerOf(const nlohmann::ordered_json& value, const char* key)
{
    // nlohmann keeps every integer without a sign as unsigned; get<qint64>() would wrap the
    // larger ones, and it converts a real by a cast that is undefined beyond 64 bits.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())) {
        return qint64(value.get<std::uint64_t>());
    }
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<qint64>();
    }
    throw JsonDecodeError("The service's \"" + std::string(key) + "\" (" + value.type_name() +
                          ") is no integer of at most 64 bits");
}
} // namespace

std::optional<qint64> ServiceAnswer::intValue() const
{
    const auto it = m_json.find("iValue");
    if (it == m_json.end() || it->is_null()) {
        return std::nullopt;
    }
    return integerOf(*it, "iValue");
}

// A present null reaches integerOf and throws, unlike intValue, which treats null as absent.
qint64 ServiceAnswer::requireInteger(const char* key) const
{
    const auto it = m_json.find(key);
    if (it == m_json.end()) {
        throw JsonDecodeError("The service's answer has no \"" + std::string(key) + "\"");
    }
    return integerOf(*it, key);
}
