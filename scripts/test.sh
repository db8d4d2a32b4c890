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

source scripts/headless-env.sh

ctest --preset default -j "$(nproc)"
