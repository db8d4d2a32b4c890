"""Which node of the layer rule a file of the repository belongs to."""

# Folders whose subfolders are nodes of their own; every other folder of src/ is one node.
_SPLIT = {"core": 1, "views": 2}


def node_of(rel_path):
    """The node of a path relative to the repository ('src/views/zaehler/bloc/X.h' gives
    'views/zaehler/bloc'), or None for a file outside src/ and host/."""
    parts = rel_path.replace("\\", "/").split("/")
    if parts[0] == "host":
        return "host"
    if parts[0] != "src" or len(parts) < 2:
        return None
    folders = parts[1:-1]
    if not folders:
        return "app"  # the package's entry (main.cpp) beside app/ is part of the composition root
    depth = _SPLIT.get(folders[0], 0)
    if folders[:2] == ["views", "shared"]:
        depth = 1
    return "/".join(folders[:1 + min(depth, len(folders) - 1)])
