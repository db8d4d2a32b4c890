/*
 * Decides which platform the run behaves as. This is the compile-time platform unless the override
 * environment variable names a known one. Both the chosen kind and the flags derived from it are
 * computed on first use and kept for the rest of the run.
 */
#include "Platform.h"

#include <QDebug>

PlatformFlags PlatformFlags::of(PlatformKind kind)
{
    PlatformFlags flags;
    flags.isWeb = kind == PlatformKind::Web;
    flags.isWindows = kind == PlatformKind::Windows;
    flags.isMacOS = kind == PlatformKind::MacOS;
    flags.isIOS = kind == PlatformKind::IOS;
    flags.isAndroid = kind == PlatformKind::Android;
    // Linux counts as desktop though it has no flag of its own; Web is neither desktop nor mobile.
    flags.isDesktop = flags.isWindows || flags.isMacOS || kind == PlatformKind::Linux;
    flags.isMobile = flags.isIOS || flags.isAndroid;
    return flags;
}

PlatformKind Platform::native()
{
#if defined(Q_OS_ANDROID)
    return PlatformKind::Android;
#elif defined(Q_OS_IOS)
    return PlatformKind::IOS;
#elif defined(Q_OS_WIN)
    return PlatformKind::Windows;
#elif defined(Q_OS_MACOS)
    return PlatformKind::MacOS;
#elif defined(Q_OS_WASM)
    return PlatformKind::Web;
#else
    // Any other build target counts as Linux.
    return PlatformKind::Linux;
#endif
}

std::optional<PlatformKind> Platform::parse(const QString& name)
{
    // Case and surrounding spaces are ignored, so " IOS " gives IOS. The text "web" has no branch
    // here and gives nothing.
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("android")) {
        return PlatformKind::Android;
    }
    if (key == QLatin1String("ios")) {
        return PlatformKind::IOS;
    }
    if (key == QLatin1String("windows")) {
        return PlatformKind::Windows;
    }
    if (key == QLatin1String("macos")) {
        return PlatformKind::MacOS;
    }
    if (key == QLatin1String("linux")) {
        return PlatformKind::Linux;
    }
    return std::nullopt;
}

PlatformKind Platform::kind()
{
    // The function-local static runs the lambda once, so the variable is read and logged only on
    // the first call. Later changes to the environment have no effect.
    static const PlatformKind decided = [] {
        const QString requested = qEnvironmentVariable(overrideVariable);
        if (requested.isEmpty()) {
            return native();
        }
        if (const auto parsed = parse(requested)) {
            qInfo().noquote() << "Platform override:" << requested;
            return *parsed;
        }
        // An unrecognised value is logged and the native platform is used instead.
        qWarning().noquote() << "Unknown platform override ignored:" << requested;
        return native();
    }();
    return decided;
}

const PlatformFlags& Platform::flags()
{
    // Derived from kind(), so the flags follow the override.
    static const PlatformFlags current = PlatformFlags::of(kind());
    return current;
}
