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

# shellcheck source=host/gnustep-syntax-check.sh
source "$repo/host/gnustep-syntax-check.sh" Qt6Widgets Qt6Quick
# shellcheck disable=SC2034 # check_sources reads it through a nameref
mac_flags=(-include "$work/MacOnlyAppKit.h" -I"$here")
status=0
check_sources mac_flags "$here"/*.mm || status=1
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
