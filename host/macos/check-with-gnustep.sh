#!/usr/bin/env bash
# Syntax check of the macOS host on Linux: compiles each .mm with clang against GNUstep's AppKit
# headers and the Qt and project headers (no code generation, no link). Not part of the build or
# CI; needs clang, libgnustep-gui-dev, python3 and the project's Qt packages. The bundle's
# resources (xib, plists) can only be compiled on macOS; here they are parsed.
#
# GNUstep lacks a few AppKit methods the host uses. They are declared below from Apple's API, so
# the lines that use them are type-checked against those declarations, not against the SDK.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/MacOnlyAppKit.h" <<'SHIM'
#import <AppKit/AppKit.h>
@interface NSWindow (MacOnlyAppKit)
@property(strong) NSViewController* contentViewController; // macOS 10.10
@end
@interface NSViewController (MacOnlyAppKit)
- (void)viewWillAppear; // macOS 10.10
@end
SHIM

# Debian's GNUstep is built on GCC's Objective-C runtime, whose headers clang only takes with the
# legacy runtime, which has no ARC. A copy with its one offending line patched serves instead.
cp -r "$(gcc -print-file-name=include)/objc" "$work/objc"
sed -i 's/return object->class_pointer;/return ((struct objc_object *)(void *)object)->class_pointer;/' \
    "$work/objc/runtime.h"

mapfile -t gnustep_flags < <(gnustep-config --objc-flags | tr ' ' '\n' | grep -E '^-(D|I)')
mapfile -t qt_dirs < <(pkg-config --cflags-only-I Qt6Widgets Qt6Quick | tr ' ' '\n' | sed -n 's/^-I//p')
mapfile -t qt_flags < <(pkg-config --cflags-only-other Qt6Widgets Qt6Quick | tr ' ' '\n' | grep .)

flags=(
    -x objective-c++ -std=c++20 -fsyntax-only -fPIC
    -fobjc-runtime=gnustep-2.0 -fobjc-arc
    -Wall -Wextra -Werror -Wno-unused-parameter
    "${gnustep_flags[@]}"
    -isystem "$work"
    -include "$work/MacOnlyAppKit.h"
    -I"$here" -I"$repo/host" -I"$repo/src" -I"$repo/src/core"
    -DZELVORA_VERSION='"0.0.0"'
    "${qt_flags[@]}"
)
# Qt headers as system headers, so that only our own code is held to -Werror.
for dir in "${qt_dirs[@]}"; do
    flags+=(-isystem "$dir")
done

status=0
for source in "$here"/*.mm; do
    if clang++ "${flags[@]}" "$source"; then
        echo "ok      ${source#"$repo"/}"
    else
        echo "FAILED  ${source#"$repo"/}"
        status=1
    fi
done
# The bundle's resources can only be compiled on macOS; here they are at least parsed.
if python3 - "$here" <<'PY'; then
import pathlib, plistlib, sys, xml.dom.minidom
here = pathlib.Path(sys.argv[1])
for name in ("Zelvora.entitlements", "Info.plist.in"):
    plistlib.loads((here / name).read_bytes())
xml.dom.minidom.parse(str(here / "MainMenu.xib"))
PY
    echo "ok      host/macos resources (entitlements, Info.plist.in, MainMenu.xib) parse"
else
    echo "FAILED  host/macos resources"
    status=1
fi
exit $status
