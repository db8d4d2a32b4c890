#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: style, shell scripts and the
# layer rule first, then a build in which every compiler warning is an error, qmllint over the
# QML, the tests, and clang-tidy over the last commit's C++ files. CI runs it too (.ci/run).
# Prints the time of each phase at the end, also when one failed.
set -euo pipefail
cd "$(dirname "$0")/.."

phases=()
report() {
    printf '\nTime per phase:\n'
    printf '  %-19s %5s s\n' "${phases[@]}"
    printf '  %-19s %5s s\n' total "$SECONDS"
}
# phase <name> <command...>: runs the command and notes its time; a failure ends the run with
# the times so far. (Not an EXIT trap: the headless environment sets its own.)
phase() {
    local name=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    if ((status != 0)); then
        phases+=("$name (failed)" $((SECONDS - start)))
        report
        exit "$status"
    fi
    phases+=("$name" $((SECONDS - start)))
}

phase packages scripts/install-deps.sh
phase style scripts/check-style.sh
phase shell scripts/check-shell.sh

# Compiler cache hits across clones in other folders.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

phase configure cmake --preset default
phase build cmake --build --preset default -j "$(nproc)"
phase qmllint scripts/check-qml.sh build

source scripts/headless-env.sh

phase tests ctest --preset default -j "$(nproc)"
phase tidy scripts/tidy.sh -p build --changed
report
