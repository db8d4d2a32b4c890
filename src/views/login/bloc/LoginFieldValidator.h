#pragma once

#include <QString>

#include <optional>

enum class LoginField { Username, Password };

// The error text for a typed user name or password, or nothing when it passes (5 characters
// or more).
std::optional<QString> validateLoginField(LoginField field, const QString& text);
