#!/bin/sh
# Builds the libFuzzer target over the box answers with clang and runs it for a bounded time.
# Not part of the normal build or CI.
#   scripts/fuzz-box.sh [seconds]      default 300; crashes land in build-fuzz/artifacts/
# Needs: clang libclang-rt-14-dev qt6-base-dev nlohmann-json3-dev pkg-config
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
seconds=${1:-300}
mkdir -p "$out/corpus" "$out/artifacts"

src=$root/src
sources="
    $root/fuzz/fuzz_box_answers.cpp
    $src/views/bluetooth/protocol/AnswerAssembler.cpp
    $src/views/bluetooth/protocol/AnswerHandling.cpp
    $src/views/bluetooth/protocol/BoxTextCodec.cpp
    $src/views/bluetooth/protocol/CountAnswer.cpp
    $src/views/bluetooth/protocol/MeterLists.cpp
    $src/views/box/model/BoxJson.cpp
    $src/views/box/model/HerstellerData.cpp
    $src/views/box/model/MeterTypeTable.cpp
    $src/views/box/model/ScanStatusModel.cpp
    $src/views/box/model/TypData.cpp
    $src/views/box/model/ZaehlerBoxModel.cpp"

# shellcheck disable=SC2086 # the word lists are meant to split
clang++ -std=c++20 -g -O1 -fPIC \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" $(pkg-config --cflags Qt6Core Qt6Gui) \
    $sources -o "$out/fuzz_box_answers" $(pkg-config --libs Qt6Core)

# New inputs go to build-fuzz/corpus; the seeds in fuzz/corpus are only read.
"$out/fuzz_box_answers" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/artifacts/" "$out/corpus" "$root/fuzz/corpus"
