# shellcheck shell=bash
# Sourced by the hosts' syntax checks (host/macos, host/ios) with the Qt modules whose headers
# the sources include: compiles Objective-C++ with clang against Debian's GNUstep and the Qt and
# project headers (no code generation, no link). Expects $work (a scratch folder) and $repo;
# gives the array check_flags and the function check_sources.

# Without its tools the check ends as not run (77, which ctest shows as skipped).
for tool in clang++ gnustep-config; do
    if ! command -v "$tool" >/dev/null; then
        echo "Not run, missing: $tool (scripts/install-deps.sh --checks installs it)"
        exit 77
    fi
done

# Debian's GNUstep is built on GCC's Objective-C runtime, whose headers clang only takes with the
# legacy runtime, which has no ARC. A copy with its one offending line patched serves instead.
# shellcheck disable=SC2154 # $work is set by the sourcing script
cp -r "$(gcc -print-file-name=include)/objc" "$work/objc"
sed -i 's/return object->class_pointer;/return ((struct objc_object *)(void *)object)->class_pointer;/' \
    "$work/objc/runtime.h"

mapfile -t gnustep_flags < <(gnustep-config --objc-flags | tr ' ' '\n' | grep -E '^-(D|I)')
mapfile -t qt_dirs < <(pkg-config --cflags-only-I "$@" | tr ' ' '\n' | sed -n 's/^-I//p')
mapfile -t qt_flags < <(pkg-config --cflags-only-other "$@" | tr ' ' '\n' | grep .)

check_flags=(
    -x objective-c++ -std=c++20 -fsyntax-only -fPIC
    -fobjc-runtime=gnustep-2.0 -fobjc-arc
    -Wall -Wextra -Werror -Wno-unused-parameter
    "${gnustep_flags[@]}"
    -isystem "$work"
    -I"$repo/host" -I"$repo/src" -I"$repo/src/core"
    -DZELVORA_VERSION='"0.0.0"'
    "${qt_flags[@]}"
)
# Qt headers as system headers, so that only our own code is held to -Werror.
for dir in "${qt_dirs[@]}"; do
    check_flags+=(-isystem "$dir")
done

# Compiles each source with check_flags plus the flags in the array named by $1; prints one
# line per source and fails when one did not compile.
check_sources() {
    local -n extra=$1
    shift
    local status=0 source
    for source in "$@"; do
        if clang++ "${check_flags[@]}" "${extra[@]}" "$source"; then
            echo "ok      ${source#"$repo"/}"
        else
            echo "FAILED  ${source#"$repo"/}"
            status=1
        fi
    done
    return $status
}
