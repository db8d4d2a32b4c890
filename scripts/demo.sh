#!/usr/bin/env bash
# Builds if needed, starts the reference service with its demo data on 127.0.0.1 and opens the
# desktop application pointed at it, with the simulated box (its module, asked for by
# --simulated-box; the program itself has none).
# Without a display it runs under Xvfb and writes a screenshot to build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target Zelvora zelvora_simulated_box zelvora-service

data_dir=${ZELVORA_DEMO_DATA:-$HOME/.local/share/zelvora-demo-service}
# The demo's own folder: the service refuses one that others can open.
mkdir -p "$data_dir"
chmod 700 "$data_dir"
service_log=$(mktemp)
# The control API (faults, session expiry, the request journal) is locked by a random token
# that the service makes at start and writes to "$data_dir/control-token", which only this
# user can read (never on a command line, where ps shows it); scripts/demo-connection.sh reads
# it from there to cut and restore the service's connection.
build/service/zelvora-service --port 0 --data "$data_dir" >"$service_log" 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; rm -f "$service_log"' EXIT
for _ in $(seq 100); do
    grep -q '^listening on ' "$service_log" && break
    sleep 0.1
done
service_url=$(sed -n 's/^listening on //p' "$service_log" | head -n 1)
if [ -z "$service_url" ]; then
    echo "The reference service did not start:" >&2
    cat "$service_log" >&2
    exit 1
fi
printf '%s\n' "$service_url" >"$data_dir/service-url"

cat <<MSG
Reference service: $service_url (data in $data_dir)
Demo logins (login / password):
  ableser  / Ablesen2024!     meter reader, properties 1001-1005
  K7M2Q    / (none)           PIN login of a meter reader
  mieter   / Wohnen2024!      tenant
  gastleser/ Gast2024!        no reading rights
  verwalter/ Verwalten2024!   administrator with more than 1000 properties
Cut the service's connection (readings are then kept offline) and restore it:
  scripts/demo-connection.sh cut
  scripts/demo-connection.sh restore
MSG

# The tenant's consumption view shows the service's stand-in portal page.
app=(build/host/Zelvora --simulated-box "--service-url=$service_url"
    "--consumption-portal-url=$service_url/portal/verbrauch/")
# Chromium, inside the consumption view's QtWebEngine, refuses to run as root with its sandbox.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "${app[@]}"
    exit
fi

mkdir -p build/screenshots
seconds=${ZELVORA_DEMO_SECONDS:-0}
echo "No display found: running under Xvfb; screenshot in build/screenshots/demo.png"
# shellcheck disable=SC2016 # the inner script takes its values as arguments
xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
    "${@:2}" & app_pid=$!
    sleep 5
    import -window root build/screenshots/demo.png
    if [ "$1" -gt 0 ]; then
        sleep "$1"
        kill "$app_pid"
        wait "$app_pid" || true
        exit 0
    fi
    wait "$app_pid"
' demo "$seconds" "${app[@]}"
