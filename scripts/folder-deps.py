#!/usr/bin/env python3
"""Checks the folders of src/ and host/ against the layer rule (scripts/layer-rule.txt).

Prints the folder graph from the C++ includes and the QML type uses, then every cycle and every
edge the rule does not allow, each with the file:line uses that make it. Exits 1 on either.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from folderdeps.check import check  # noqa: E402
from folderdeps.layer_rule import RuleError  # noqa: E402


def main():
    repository = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=repository, help="the tree to check (default: this one)")
    parser.add_argument("--rule", help="the table of allowed edges "
                                       "(default: ROOT/scripts/layer-rule.txt)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    rule = args.rule or os.path.join(root, "scripts", "layer-rule.txt")
    try:
        return check(root, rule)
    except (OSError, RuleError) as error:
        print(f"folder-deps: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
