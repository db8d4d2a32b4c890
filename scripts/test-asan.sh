#!/usr/bin/env bash
# Builds the tests with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (preset
# `asan`, build-asan/) and runs them; the first report of any of them fails its test. The
# sanitizer options and the leak suppressions (scripts/asan-leaks.supp) live in the test preset.
#   scripts/test-asan.sh            the whole suite
#   scripts/test-asan.sh --core     the core library and its tests only (what CI runs)
# ZELVORA_JOBS=<n> sets build and test parallelism (default 2: a sanitized link needs well over
# 1 GB).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(all)
tests=()
scope=suite
if [[ "${1:-}" == "--core" ]]; then
    targets=(zelvora_core_tests)
    tests=(-L core)
    scope=core
    scripts/install-deps.sh
else
    scripts/install-deps.sh --checks
fi

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
jobs=${ZELVORA_JOBS:-2}

SECONDS=0
cmake --preset asan
cmake --build --preset asan -j "$jobs" --target "${targets[@]}"
build_seconds=$SECONDS

source scripts/headless-env.sh

SECONDS=0
status=0
ctest --preset asan -j "$jobs" "${tests[@]}" || status=$?
echo "asan ($scope): build ${build_seconds} s, tests ${SECONDS} s"
exit "$status"
