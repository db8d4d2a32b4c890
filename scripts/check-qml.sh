#!/usr/bin/env bash
# Runs qmllint over every QML file of src/ against the built QML module and fails on every
# finding not listed in scripts/qmllint-known.txt. Needs a build: the module's type
# descriptions come from it.
#   scripts/check-qml.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
qmllint=/usr/lib/qt6/bin/qmllint
qt_qml=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_QML 2>/dev/null ||
    echo /usr/lib/x86_64-linux-gnu/qt6/qml)

# The type descriptions of the module (qmltypes) are made by the type registration steps.
cmake --build "$build" --target all_qmltyperegistrations >/dev/null

mapfile -t files < <(git ls-files 'src/*.qml')
resources=()
for qrc in "$build"/src/.rcc/*.qrc; do
    resources+=(--resource "$qrc")
done

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$qmllint" --bare -I "$build/qml" -I "$qt_qml" "${resources[@]}" "${files[@]}" >"$output" 2>&1 ||
    true

mapfile -t known < <(grep -v -e '^#' -e '^$' scripts/qmllint-known.txt | sed 's/ | .*//')
findings=0
kept=0
while IFS= read -r line; do
    message=${line#*: }
    message=${message#*: }
    listed=false
    for pattern in "${known[@]}"; do
        if [[ "$message" =~ $pattern ]]; then
            listed=true
            break
        fi
    done
    if $listed; then
        kept=$((kept + 1))
    else
        echo "$line"
        findings=$((findings + 1))
    fi
done < <(grep '^Warning: ' "$output")

echo "check-qml: ${#files[@]} files, $findings findings, $kept of listed kinds"
[ "$findings" -eq 0 ]
