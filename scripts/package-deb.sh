#!/usr/bin/env bash
# Builds the Debian package of the desktop program from the release preset into build-release/
# (zelvora_<version>-<build number>_<architecture>.deb). Installs what the build needs first.
# Install it with: apt install ./build-release/zelvora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --checks
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

cmake --preset release
cmake --build --preset release -j "$(nproc)" --target Zelvora
cd build-release
cpack -G DEB
