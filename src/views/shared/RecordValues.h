#pragma once

#include <QVariant>

#include <optional>

// An absent field reaches QML as undefined, not as an empty text or zero.
template <class T> QVariant variantOf(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
