#!/usr/bin/env bash
# Builds the libFuzzer targets with the `fuzz` preset (clang, ASan, UBSan) and runs one of them,
# or each in turn, for a bounded time on one core. Not part of the normal build or CI.
#   scripts/fuzz.sh <target|all> [seconds per target, default 600]
# Targets: service_answer, records, store_reader, box_answers. Inputs found go to
# build-fuzz/corpus/<target>/, crashes to build-fuzz/artifacts/<target>/; the seeds in
# fuzz/corpus/ are only read. FUZZ_FLAGS adds libFuzzer flags, e.g. "-fork=1 -ignore_crashes=1"
# to go on after a crash that is already known.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(service_answer records store_reader box_answers)
what=${1:-}
seconds=${2:-600}
if [ "$what" = all ]; then
    chosen=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $what "* ]]; then
    chosen=("$what")
else
    echo "usage: $0 <${targets[*]// /|}|all> [seconds]" >&2
    exit 2
fi

# clang with its sanitizer and libFuzzer runtimes is needed only here, not by the normal build.
scripts/install-deps.sh --checks
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null |
    grep -q "install ok installed"; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        clang libclang-rt-14-dev
fi

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset fuzz >/dev/null
# fuzz/CMakeLists.txt leaves the store reader out while the store does not compile with clang.
if ! grep -q '^ZELVORA_STORE_VALUE_BUILDS_WITH_CLANG:INTERNAL=1' build-fuzz/CMakeCache.txt; then
    if [[ " ${chosen[*]} " == *" store_reader "* ]]; then
        echo "skipping store_reader: src/store/StoreValue.h does not compile with clang" >&2
    fi
    chosen=("${chosen[@]/store_reader/}")
fi
build_targets=()
for target in "${chosen[@]}"; do
    [ -n "$target" ] && build_targets+=("fuzz_$target")
done
[[ " ${build_targets[*]} " == *" fuzz_store_reader "* ]] && build_targets+=(fuzz_store_seeds)
[ ${#build_targets[@]} -gt 0 ] || exit 1
cmake --build build-fuzz -j2 --target "${build_targets[@]}"

# Seeds made here rather than kept: a JSON nested far beyond any bound, and the store's own
# encoding of the list answers among the service seeds.
seeds=build-fuzz/seeds
mkdir -p "$seeds/deep_json" "$seeds/store"
depth=100000
python3 -c "import sys; sys.stdout.write('[' * $depth + ']' * $depth)" >"$seeds/deep_json/arrays"
python3 -c "import sys; sys.stdout.write('{\"a\":' * $depth + '1' + '}' * $depth)" \
    >"$seeds/deep_json/objects"
if [ -x build-fuzz/fuzz/fuzz_store_seeds ]; then
    build-fuzz/fuzz/fuzz_store_seeds "$seeds/store" fuzz/corpus/service_json/*.json
fi

for target in "${chosen[@]}"; do
    [ -n "$target" ] || continue
    case $target in
    service_answer | records) inputs=(fuzz/corpus/service_json "$seeds/deep_json") ;;
    store_reader) inputs=("$seeds/store") ;;
    box_answers) inputs=(fuzz/corpus/box_answers) ;;
    esac
    corpus=build-fuzz/corpus/$target
    artifacts=build-fuzz/artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    echo "== fuzz_$target for $seconds s"
    # shellcheck disable=SC2086 # FUZZ_FLAGS is a list of flags
    build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} \
        "$corpus" "${inputs[@]}"
done
