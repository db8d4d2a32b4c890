#!/usr/bin/env bash
# Builds the shipping macOS disk image build-release/Zelvora-<version>.dmg: the release preset,
# Qt's frameworks, plug-ins and the QML modules the screens import copied into Zelvora.app by
# macdeployqt, the bundle signed for the hardened runtime with the shipping entitlements
# (sandbox, network, Bluetooth, files the user picks), then the image.
#
# Needs macOS with Xcode, Qt 6.4+ for macOS from the Qt installer (its bin folder on PATH, or
# QT_BIN_DIR), and in the keychain the identity named by ZELVORA_SIGN_IDENTITY, e.g.
# "Developer ID Application: Zelvora GmbH (TEAMID)". With ZELVORA_NOTARY_PROFILE (a profile
# stored by `xcrun notarytool store-credentials`) the image is also notarised and stapled.
set -euo pipefail
cd "$(dirname "$0")/.."

identity=${ZELVORA_SIGN_IDENTITY:?set ZELVORA_SIGN_IDENTITY to the codesign identity}
macdeployqt=${QT_BIN_DIR:+$QT_BIN_DIR/}macdeployqt

cmake --preset release -DZELVORA_CODESIGN_IDENTITY="$identity"
cmake --build --preset release --target Zelvora

app=build-release/host/macos/Zelvora.app
# The release build's copy, without get-task-allow (host/macos/CMakeLists.txt).
entitlements=build-release/host/macos/Zelvora-release.entitlements
version=$(/usr/libexec/PlistBuddy -c 'Print :CFBundleShortVersionString' "$app/Contents/Info.plist")
image=build-release/Zelvora-$version.dmg

# The import scanner reads .qml files only; the file dialog's QML is written in C++, so its
# imports go into a file of their own for the scan.
cpp_imports=$(mktemp -d)
trap 'rm -rf "$cpp_imports"' EXIT
{
    echo 'import QtQml'
    grep -rhoE '"import [A-Za-z][A-Za-z0-9.]*' src --include='*.cpp' | sed 's/^"//' | sort -u
    echo 'QtObject {}'
} >"$cpp_imports/CppImports.qml"

# Without -dmg: the image is made after signing, so that it holds the signed bundle.
"$macdeployqt" "$app" -qmldir=src -qmldir="$cpp_imports" -verbose=1

# Inside out: the copied frameworks and plug-ins first, then the bundle with its entitlements.
codesign --force --deep --timestamp --options runtime --sign "$identity" "$app"
codesign --force --timestamp --options runtime --entitlements "$entitlements" \
    --sign "$identity" "$app"
codesign --verify --deep --strict --verbose=2 "$app"

rm -f "$image"
hdiutil create -volname Zelvora -srcfolder "$app" -fs HFS+ -format UDZO "$image"
codesign --force --timestamp --sign "$identity" "$image"

if [ -n "${ZELVORA_NOTARY_PROFILE:-}" ]; then
    xcrun notarytool submit "$image" --keychain-profile "$ZELVORA_NOTARY_PROFILE" --wait
    xcrun stapler staple "$image"
fi
echo "macOS image: $image"
