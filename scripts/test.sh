#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-style.sh

# Compiler cache hits across clones in other folders.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

cmake --preset default
cmake --build --preset default -j "$(nproc)"

# Nothing of the user's session leaks in: private runtime dir, no display.
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
trap 'rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR="$runtime_dir"
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

ctest --preset default -j "$(nproc)"
