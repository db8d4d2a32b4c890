#pragma once

#include <QString>

#include <optional>

// The result of an operation whose failure reaches the caller: a value, or the error text.
// Failures are values rather than exceptions, because an exception escaping a task would never
// reach a caller awaiting it on the event loop.
template <class T> struct Result
{
    std::optional<T> value;
    QString error;

    bool ok() const { return value.has_value(); }
    static Result success(T v) { return {std::move(v), {}}; }
    static Result failure(QString text) { return {std::nullopt, std::move(text)}; }
};
