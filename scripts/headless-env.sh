# shellcheck shell=bash
# Sourced by the test scripts: nothing of the user's session leaks into the tests, which get a
# private runtime directory (removed on exit) and no display.
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
trap 'rm -rf "$runtime_dir"' EXIT
export XDG_RUNTIME_DIR="$runtime_dir"
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
