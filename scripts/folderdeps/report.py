"""What the check prints: the graph, then each cycle and each forbidden edge with its uses."""
from .use import describe


def print_graph(edges, out):
    print("Folder graph:", file=out)
    for (source, target), uses in sorted(edges.items()):
        print(f"  {source} -> {target} ({len(uses)})", file=out)


def print_cycle(component, edges, out):
    print(f"CYCLE of {len(component)} folders: {', '.join(component)}", file=out)
    members = set(component)
    for (source, target), uses in sorted(edges.items()):
        if source in members and target in members:
            _print_edge(source, target, uses, out)


def print_forbidden(edge, uses, out):
    print("FORBIDDEN", end="", file=out)
    _print_edge(*edge, uses, out, indent=" ")


def _print_edge(source, target, uses, out, indent="  "):
    print(f"{indent}{source} -> {target}:", file=out)
    for use in sorted(uses):
        print(f"      {describe(use)}", file=out)
