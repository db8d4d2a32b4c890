"""The whole check: graph, cycles, forbidden edges, and the exit status."""
import sys

from .components import cycles
from .folder_graph import folder_graph
from .layer_rule import LayerRule
from .report import print_cycle, print_forbidden, print_graph


def check(root, rule_path, out=sys.stdout):
    """Prints the report for the repository at 'root'; 1 on a cycle or a forbidden edge."""
    rule = LayerRule.read(rule_path)
    edges = folder_graph(root)
    print_graph(edges, out)
    found_cycles = cycles(edges)
    for component in found_cycles:
        print_cycle(component, edges, out)
    forbidden = {edge: uses for edge, uses in edges.items() if not rule.allows(*edge)}
    for edge, uses in sorted(forbidden.items()):
        print_forbidden(edge, uses, out)
    if found_cycles or forbidden:
        print(f"folder-deps: {len(forbidden)} forbidden edges, {len(found_cycles)} cycles",
              file=out)
        return 1
    nodes = {node for edge in edges for node in edge}
    print(f"folder-deps: {len(edges)} edges between {len(nodes)} folders, all allowed, no cycles",
          file=out)
    return 0
