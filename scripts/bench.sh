#!/usr/bin/env bash
# Builds the store, completion-state, service-link, SFTP and HTTP upload, property-preparation and
# meter-search benchmarks, runs them and prints one table: every figure next to its floor taken in
# the same run, and how many floors it costs. No thresholds.
# Usage: scripts/bench.sh [jobs]   (default 2: the machine is shared)
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
if [[ ! -f build/build.ninja ]]; then
    cmake --preset default >&2
fi
nice -n 5 cmake --build build --target bench_store bench_determine_state bench_service_link \
    zelvora-service bench_sftp_upload bench_http_upload bench_property_preparation \
    bench_meter_search -j "${1:-2}" >&2

# Benchmarks write their stores into temporary folders of their own; preferences too.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=offscreen

printf '| Figure | Time | Floor | Ratio | Floor is |\n|---|---:|---:|---:|---|\n'
for bench in store/bench_store determine_state/bench_determine_state api/bench_service_link \
    upload/bench_sftp_upload upload/bench_http_upload offline/bench_property_preparation \
    offline/bench_meter_search; do
    "build/bench/$bench" | grep '^| ' | grep -v '^| Figure |'
done
