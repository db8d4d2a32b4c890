"""Strongly connected components of the folder graph (Tarjan): each one with more than one
node is a cycle, however many nodes it spans."""


def cycles(edges):
    """The components of more than one node of the graph given as {(source, target): ...},
    each as a sorted list of nodes, sorted by their first node."""
    successors = {}
    for source, target in edges:
        successors.setdefault(source, []).append(target)
        successors.setdefault(target, [])
    found = _Tarjan(successors).components()
    return sorted(sorted(component) for component in found if len(component) > 1)


class _Tarjan:
    def __init__(self, successors):
        self._successors = successors
        self._index = {}
        self._low = {}
        self._stack = []
        self._on_stack = set()
        self._components = []

    def components(self):
        for node in sorted(self._successors):
            if node not in self._index:
                self._visit(node)
        return self._components

    def _visit(self, node):
        self._index[node] = self._low[node] = len(self._index)
        self._stack.append(node)
        self._on_stack.add(node)
        for successor in sorted(self._successors[node]):
            if successor not in self._index:
                self._visit(successor)
                self._low[node] = min(self._low[node], self._low[successor])
            elif successor in self._on_stack:
                self._low[node] = min(self._low[node], self._index[successor])
        if self._low[node] == self._index[node]:
            component = []
            while not component or component[-1] != node:
                component.append(self._stack.pop())
                self._on_stack.discard(component[-1])
            self._components.append(component)
