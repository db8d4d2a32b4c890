#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The service's uniform answer: one JSON object with "bSuccess", "sMessage", "sValue",
// "iValue" and endpoint-specific keys.
class ServiceAnswer
{
public:
    // Throws JsonDecodeError when the body is not a JSON object or nests deeper than any real
    // answer (BoundedJson).
    static ServiceAnswer parse(const QByteArray& body);

    const nlohmann::ordered_json& json() const { return m_json; }
    // True only for the JSON boolean true.
    bool success() const;
    // Throws JsonDecodeError when "bSuccess" is absent or not a boolean.
    bool requireSuccessFlag() const;
    QString message() const;
    // A string as it is, a number as its decimal text.
    std::optional<QString> value() const;
    // "iValue"; nothing when it is absent or null. Throws JsonDecodeError like requireInteger.
    std::optional<qint64> intValue() const;
    // Throws JsonDecodeError unless `key` holds a JSON integer that fits 64 bits: a real (12.0,
    // 1e300), a text or a larger integer is no integer to us.
    qint64 requireInteger(const char* key) const;

    static bool accepted(int status) { return status == 200 || status == 201; }

private:
    nlohmann::ordered_json m_json;
};
