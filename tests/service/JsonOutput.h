#pragma once

#include <QFloat16> // complete, so QCOMPARE overload lookup can rule out JSON conversions
#include <QTest>

#include <nlohmann/json.hpp>

// Lets QCOMPARE print JSON values when a comparison fails.
namespace QTest {
template <> inline char* toString(const nlohmann::ordered_json& value)
{
    return qstrdup(value.dump().c_str());
}
} // namespace QTest

Q_DECLARE_METATYPE(nlohmann::ordered_json)
