#pragma once

#include <QString>

#include <optional>

class UrlLauncher;

// Hands the address to the platform (browser, store, mail). Returns the error text
// "Could not launch <url>" when the platform cannot open it; callers decide what to show.
std::optional<QString> launchURL(UrlLauncher& launcher, const QString& url);
