#!/usr/bin/env bash
# Cuts or restores the connection of the reference service that scripts/demo.sh started:
# with "cut" every request is dropped unanswered, as in a cellar; "restore" ends that;
# "restore-refusing-one" restores it too, but the next reading sent is refused as if its date
# lay outside the valid period (the newest queued reading, since the queue is sent newest
# first), so that the queue view has a refused reading to show.
set -euo pipefail

data_dir=${ZELVORA_DEMO_DATA:-$HOME/.local/share/zelvora-demo-service}
if [ ! -r "$data_dir/control-token" ] || [ ! -r "$data_dir/service-url" ]; then
    echo "No demo service found in $data_dir: start scripts/demo.sh first." >&2
    exit 1
fi
case "${1:-}" in
cut) path=/__faults body='{"path": "*", "kind": "drop"}' ;;
restore) path=/__faults/clear body='{}' ;;
restore-refusing-one)
    # A fault on the save path wins over the one on "*"; a "*" delay of 1 ms answers normally.
    path=/__faults
    body='{"faults": [{"path": "*", "kind": "delay", "delayMs": 1},
        {"path": "/Verbrauch/SpeichernZaehlerwert", "kind": "refuse", "count": 1,
         "message": "Datum außerhalb des gültigen Zeitraums (Vorführung)."}]}'
    ;;
*)
    echo "Usage: $0 cut|restore|restore-refusing-one" >&2
    exit 2
    ;;
esac
python3 - "$(cat "$data_dir/service-url")$path" "$body" "$data_dir/control-token" <<'PY'
import sys, urllib.request
url, body, token_file = sys.argv[1:4]
token = open(token_file).read().strip()
request = urllib.request.Request(url, data=body.encode(), method="POST",
                                 headers={"Content-Type": "application/json",
                                          "X-Control-Token": token})
with urllib.request.urlopen(request, timeout=10) as answer:
    print(answer.read().decode())
PY
