#!/usr/bin/env bash
# Starts the application on the demo data under Xvfb, walks its screens in the light and the
# dark theme and writes one picture per screen to build/screenshots/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zelvora_screenshots zelvora-service

out=$(realpath -m "${1:-build/screenshots}")
mkdir -p "$out"
# A private home: the tour never touches the user's own preferences or keyring.
home=$(mktemp -d)
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
trap 'rm -rf "$home" "$runtime_dir"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$runtime_dir" \
QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material \
    xvfb-run -a -s '-screen 0 1280x1024x24' build/tests/gui/zelvora_screenshots "$out"
# Once more as a phone, for the screens only phones have (the consumption view).
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$runtime_dir" \
QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material ZELVORA_PLATFORM=android \
    xvfb-run -a -s '-screen 0 1280x1024x24' build/tests/gui/zelvora_screenshots "$out"
echo "Screenshots in $out"
