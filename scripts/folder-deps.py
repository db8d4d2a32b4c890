#!/usr/bin/env python3
"""Prints which folders of src/ include which, and fails when two of them depend on each other.

Checked are the top-level folders of src/ and the folders inside src/core. An include is resolved
as the compiler resolves it: next to the including file, then from src/core (the core's include
root), then from src/.
"""
import collections
import os
import re
import sys

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
SRC = os.path.normpath(SRC)
CORE = os.path.join(SRC, "core")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The folder a file counts for: core/<area> inside the core, else the top-level folder."""
    rel = os.path.relpath(path, SRC).split(os.sep)
    if len(rel) == 1:
        return None
    if rel[0] == "core" and len(rel) > 2:
        return "core/" + rel[1]
    return rel[0]


def resolve(including, name):
    for root in (os.path.dirname(including), CORE, SRC):
        candidate = os.path.normpath(os.path.join(root, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def main():
    edges = collections.defaultdict(set)
    for directory, _, files in os.walk(SRC):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            source = folder_of(path)
            with open(path, encoding="utf-8", errors="replace") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    target = match and resolve(path, match.group(1))
                    if not target:
                        continue
                    dest = folder_of(target)
                    if source and dest and dest != source:
                        edges[(source, dest)].add(
                            f"{os.path.relpath(path, SRC)} -> {os.path.relpath(target, SRC)}")
    # Top-level view: the core counts as one folder.
    top = collections.defaultdict(set)
    for (a, b), why in edges.items():
        a_top, b_top = a.split("/")[0], b.split("/")[0]
        if a_top != b_top:
            top[(a_top, b_top)] |= why
    inner = {k: v for k, v in edges.items() if k[0].startswith("core/") and k[1].startswith("core/")}

    failed = False
    for title, graph in (("src/", top), ("src/core/", inner)):
        print(f"Folders of {title}:")
        for (a, b), why in sorted(graph.items()):
            print(f"  {a} -> {b} ({len(why)})")
        for (a, b), why in sorted(graph.items()):
            if (b, a) in graph and a < b:
                failed = True
                print(f"CYCLE {a} <-> {b}:")
                for line in sorted(why | graph[(b, a)]):
                    print(f"    {line}")
    if failed:
        print("folder-deps: cycles found")
        return 1
    print("folder-deps: no cycles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
