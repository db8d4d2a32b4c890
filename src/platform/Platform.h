#pragma once

#include <QString>

#include <optional>

enum class PlatformKind { Linux, Windows, MacOS, Android, IOS, Web };

struct PlatformFlags
{
    bool isWeb = false;
    bool isDesktop = false;
    bool isMobile = false;
    bool isWindows = false;
    bool isIOS = false;
    bool isAndroid = false;
    bool isMacOS = false;

    static PlatformFlags of(PlatformKind kind);
};

// The platform the application runs on, decided once per run. A developer may set
// ZELVORA_PLATFORM (android, ios, windows, macos, linux) so that the phone and Windows paths
// run and are tested on a Linux desktop.
class Platform
{
public:
    static constexpr const char* overrideVariable = "ZELVORA_PLATFORM";

    static PlatformKind kind();
    static const PlatformFlags& flags();
    static PlatformKind native();
    static std::optional<PlatformKind> parse(const QString& name);
};
