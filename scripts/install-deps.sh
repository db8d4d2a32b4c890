#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the application and the tests need; with --checks
# also those that only the packaging and phone checks need (a JDK, clang with GNUstep, dpkg-dev,
# ...): without them those checks are listed as not run. Idempotent: asks apt only when
# something is missing.
#   scripts/install-deps.sh [--checks]
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev qt6-declarative-dev qt6-connectivity-dev qt6-charts-dev qt6-httpserver-dev
    qtkeychain-qt6-dev libsecret-1-0 qcoro-qt6-dev libssh-dev libzxing-dev libsqlite3-dev
    nlohmann-json3-dev libqt6sql6-sqlite qt6-qpa-plugins libbenchmark-dev
    qml6-module-qtquick qml6-module-qtqml qml6-module-qtquick-controls
    qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-window
    qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qtquick-dialogs qml6-module-qtcharts
    qml6-module-qttest qml6-module-qtquick-shapes qml6-module-qt-labs-folderlistmodel
    qt6-multimedia-dev qml6-module-qtmultimedia
    qt6-webview-dev qt6-webengine-dev qml6-module-qtwebview qml6-module-qtwebengine
    qt6-webview-plugins qt6-translations-l10n
    xvfb xauth libgl1-mesa-dri dbus dbus-x11 gnome-keyring openssh-server openssh-client
    clang-format clang-tidy-19 shellcheck qt6-declarative-dev-tools python3
)
if [[ "${1:-}" == "--checks" ]]; then
    # The Debian package and the phone and macOS sources (tests/packaging), and screenshots by hand.
    packages+=(
        desktop-file-utils dpkg-dev libxml2-utils libplist-utils openjdk-17-jdk-headless
        qt6-base-private-dev clang libgnustep-base-dev gnustep-make x11-apps imagemagick
    )
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
# Unpacking without a sync per file is faster for the thousands of files of Qt's
# packages, and a machine that loses power while installing installs again anyway.
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Options::=--force-unsafe-io "${missing[@]}"
