#!/bin/sh
# Runs one compile through ccache: cmake/ccache-launcher.sh <ccache> <compiler> <arguments...>
# A precompiled header holds hundreds of MB; ccache would read a whole one again for every
# source that takes it, which costs more than most compiles. So the header's checksum is kept
# beside it once it is made, and ccache reads that instead. Depend mode takes the included
# files from the compiler's own dependency list instead of running the preprocessor again on
# a miss. The two sloppiness items keep the sources that take a header cacheable at all.
set -e
ccache=$1
shift
export CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=true CCACHE_DEPEND=true
"$ccache" "$@"

output=
while [ $# -gt 0 ]; do
    if [ "$1" = "-o" ] && [ $# -gt 1 ]; then
        output=$2
    fi
    shift
done
case "$output" in
*.gch | *.pch)
    # macOS has shasum, not sha1sum.
    if command -v sha1sum > /dev/null; then
        sha1sum < "$output" | cut -d " " -f 1 > "$output.sum"
    else
        shasum -a 1 < "$output" | cut -d " " -f 1 > "$output.sum"
    fi
    ;;
esac
