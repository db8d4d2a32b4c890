#pragma once

#include <QString>

#include <optional>

// The result of an operation whose failure reaches the caller: a value, or the error text.
template <class T> struct Fallible
{
    std::optional<T> value;
    QString error;

    bool ok() const { return value.has_value(); }
    static Fallible failure(QString text) { return {std::nullopt, std::move(text)}; }
};
