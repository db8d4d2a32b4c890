"""Lets a packaging or phone check end as "not run" (exit code 77, which ctest shows as
skipped) when a tool it needs is missing: those tools come with
`scripts/install-deps.sh --checks`, not with the test command's own packages."""
import shutil
import sys

NOT_RUN = 77


def run_only_with(*tools, files=()):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    missing += [str(path) for path in files if not path.exists()]
    if missing:
        print("Not run, missing: " + ", ".join(missing) +
              " (scripts/install-deps.sh --checks installs them)")
        sys.exit(NOT_RUN)
