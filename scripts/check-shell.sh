#!/usr/bin/env bash
# Fails on any shellcheck finding in the shell scripts of scripts/, host/ and cmake/ (named
# *.sh or starting with a bash or sh line) and in .ci/run. Runs from the repository root, where
# the "# shellcheck source=" paths of sourced files start.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts=()
while IFS= read -r file; do
    # Listed by git but deleted in the work tree, or not a file.
    if [ ! -f "$file" ]; then
        continue
    fi
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!(/usr/bin/env |/bin/)(ba)?sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files --cached --others --exclude-standard -- scripts host cmake .ci/run | sort -u)

if ! shellcheck --external-sources "${scripts[@]}"; then
    exit 1
fi
echo "check-shell: ${#scripts[@]} shell scripts are clean"
