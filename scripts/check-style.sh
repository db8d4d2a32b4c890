#!/usr/bin/env bash
# Fails on a C++ file clang-format would change, a QML file qmlformat would change, or a folder
# use that breaks the layer rule (scripts/layer-rule.txt). Run by scripts/test.sh before it builds.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
python3 scripts/folder-deps.py >/tmp/zelvora-folder-deps.$$ || {
    cat /tmp/zelvora-folder-deps.$$
    status=1
}
rm -f /tmp/zelvora-folder-deps.$$

mapfile -t cpp < <(git ls-files '*.cpp' '*.h' '*.mm')
if ! clang-format --dry-run --Werror "${cpp[@]}" 2>/tmp/zelvora-format.$$; then
    grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' /tmp/zelvora-format.$$ | cut -d: -f1 | sort -u |
        sed 's/^/clang-format would change: /'
    status=1
fi
rm -f /tmp/zelvora-format.$$

qmlformat=$(command -v qmlformat || echo /usr/lib/qt6/bin/qmlformat)
# qmlformat 6.4 drops the value of "pragma ComponentBehavior: Bound" (and the blank line after
# it), which would unbind every delegate: the check puts it back. Never run qmlformat -i on
# such a file without restoring the line.
formatted_qml() {
    "$qmlformat" "$1" | sed '1s/^pragma ComponentBehavior$/pragma ComponentBehavior: Bound\n/'
}
while IFS= read -r qml; do
    if ! formatted_qml "$qml" | cmp -s - "$qml"; then
        echo "qmlformat would change: $qml"
        status=1
    fi
done < <(git ls-files '*.qml')

if [ "$status" -eq 0 ]; then
    echo "check-style: formatting and folder dependencies are clean"
fi
exit "$status"
