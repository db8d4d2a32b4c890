#!/usr/bin/env bash
# Builds the Zelvora program, the minimal Qt Quick program and their two benchmarks, and runs
# them under Xvfb with the xcb platform: start to the first frame of the login screen (ratio
# of the medians, goal <= 1.15x the minimal program) and resident memory with the
# 1000-property list shown (median app - minimal, goal <= 25 MiB; the ratio is printed beside
# it). Prints figures; no thresholds.
# Usage: scripts/bench-start.sh [start-time runs] [memory runs]   (default 15 and 5)
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
if [[ ! -f build/build.ninja ]]; then
    cmake --preset default >&2
fi
# Not built by the test command: these targets are excluded from "all".
nice -n 5 cmake --build build --target bench_start_time bench_memory -j 2 >&2

# A private home: no stored session, preferences or caches of the user's own.
home=$(mktemp -d)
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
trap 'rm -rf "$home" "$runtime_dir"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$runtime_dir" \
    QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material
xvfb-run -a -s '-screen 0 1280x1024x24' sh -c \
    "build/bench/startup/bench_start_time ${1:-15} && echo && build/bench/memory/bench_memory ${2:-5}"
