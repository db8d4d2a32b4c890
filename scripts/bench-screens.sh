#!/usr/bin/env bash
# Builds bench_list_screen and runs it under Xvfb with the xcb platform, so that frames are
# really rendered and swapped. Prints its figures; no thresholds.
# Usage: scripts/bench-screens.sh [configured build dir]   (default: the "default" preset)
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
if [[ $# -gt 0 ]]; then
    build_dir=$(realpath "$1")
    cmake --build "$build_dir" --target bench_list_screen bench_box_screens zelvora-service
else
    build_dir="$PWD/build"
    cmake --preset default >/dev/null
    cmake --build --preset default --target bench_list_screen bench_box_screens zelvora-service
fi

# A private home: the benchmark never touches the user's own preferences or keyring.
home=$(mktemp -d)
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
trap 'rm -rf "$home" "$runtime_dir"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$runtime_dir" \
QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$build_dir/bench/screens/bench_list_screen"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$runtime_dir" \
QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material \
    xvfb-run -a -s '-screen 0 1280x1024x24' "$build_dir/bench/screens/bench_box_screens"
