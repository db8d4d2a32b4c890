#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. CI runs exactly this: style,
# shell scripts and the layer rule first, then a build in which every compiler warning is an
# error, qmllint over the QML, the tests, and clang-tidy over the last commit's C++ files.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-style.sh
scripts/check-shell.sh

# Compiler cache hits across clones in other folders.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

cmake --preset default
cmake --build --preset default -j "$(nproc)"
scripts/check-qml.sh build

source scripts/headless-env.sh

ctest --preset default -j "$(nproc)"
scripts/tidy.sh -p build --changed
