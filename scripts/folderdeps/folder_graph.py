"""The uses of every checked file of a repository, gathered into edges between nodes."""
import os

from .cpp_uses import CPP_SUFFIXES, include_uses
from .include_roots import IncludeRoots
from .nodes import node_of
from .qml_names import qml_names
from .qml_uses import qml_type_uses

_CHECKED = ("src", "host")


def folder_graph(root):
    """{(source node, target node): [Use, ...]} for every use between two different nodes."""
    files = _files(root)
    cpp = [path for path in files if path.endswith(CPP_SUFFIXES)]
    qml = [path for path in files if path.endswith(".qml")]
    in_src = os.path.join(root, "src") + os.sep
    names = qml_names(root, [p for p in qml if p.startswith(in_src)],
                      [p for p in cpp if p.startswith(in_src) and p.endswith((".h", ".hpp"))])
    roots = IncludeRoots(root)
    uses = [use for path in cpp for use in include_uses(root, path, roots)]
    uses += [use for path in qml if path.startswith(in_src)
             for use in qml_type_uses(root, path, names)]
    edges = {}
    for use in sorted(set(uses)):  # a line naming a type twice is one use
        source, target = node_of(use.file), node_of(use.target)
        if source and target and source != target:
            edges.setdefault((source, target), []).append(use)
    return edges


def _files(root):
    found = []
    for top in _CHECKED:
        for directory, subdirs, names in os.walk(os.path.join(root, top)):
            subdirs.sort()
            found += [os.path.join(directory, name) for name in sorted(names)]
    return found
