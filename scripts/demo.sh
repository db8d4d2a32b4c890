#!/usr/bin/env bash
# Builds if needed and starts the desktop application on the embedded defaults.
# Without a display it runs under Xvfb and writes a screenshot to build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target Zelvora

app=build/host/Zelvora
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$app"
fi

mkdir -p build/screenshots
seconds=${ZELVORA_DEMO_SECONDS:-0}
echo "No display found: running under Xvfb; screenshot in build/screenshots/demo.png"
xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
    "$1" & app_pid=$!
    sleep 5
    import -window root build/screenshots/demo.png
    if [ "$2" -gt 0 ]; then sleep "$2"; kill "$app_pid"; fi
    wait "$app_pid"
' demo "$app" "$seconds"
