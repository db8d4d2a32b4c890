"""The folders the compiler searches for an #include "...", as the build files declare them.

The core (src/core) sees its own include folders; the rest of src/ sees its own and the core's;
host/ sees its own, the PUBLIC ones of src/ and the core's. Folders of the build tree are left
out: nothing checked lives there.
"""
import os
import re

_CALL = re.compile(r"\btarget_include_directories\s*\(([^)]*)\)", re.IGNORECASE)
_KEYWORDS = {"SYSTEM", "BEFORE", "AFTER", "PRIVATE", "PUBLIC", "INTERFACE"}


class IncludeRoots:
    def __init__(self, root):
        self._root = root
        core = _declared(root, "src/core") or [("PUBLIC", os.path.join(root, "src", "core"))]
        app = _declared(root, "src", skip="src/core") or [("PUBLIC", os.path.join(root, "src"))]
        host = _declared(root, "host")
        self._core = _folders(core)
        self._app = _folders(app) + self._core
        self._host = _folders(host) + _folders(app, "PUBLIC") + self._core

    def resolve(self, including, name):
        """The file an #include "name" in 'including' opens, or None (a system or Qt header)."""
        for folder in [os.path.dirname(including)] + self._roots_for(including):
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate):
                return candidate
        return None

    def _roots_for(self, path):
        rel = os.path.relpath(path, self._root).replace(os.sep, "/")
        if rel.startswith("host/"):
            return self._host
        if rel.startswith("src/core/"):
            return self._core
        return self._app


def _folders(declared, visibility=None):
    return [folder for seen, folder in declared if visibility in (None, seen)]


def _declared(root, under, skip=None):
    """(visibility, folder) of every target_include_directories in the CMakeLists.txt files
    below root/under, skipping root/skip."""
    found = []
    top = os.path.join(root, under)
    for directory, subdirs, files in os.walk(top):
        subdirs.sort()  # a fixed order of folders, and pruning below takes effect
        if skip and os.path.normpath(directory) == os.path.normpath(os.path.join(root, skip)):
            subdirs.clear()
            continue
        if "CMakeLists.txt" in files:
            found += _read_cmake(os.path.join(directory, "CMakeLists.txt"), root)
    return found


def _read_cmake(path, root):
    with open(path, encoding="utf-8", errors="replace") as text:
        code = re.sub(r"#[^\n]*", "", text.read())
    here = os.path.dirname(path)
    found = []
    for call in _CALL.finditer(code):
        visibility = "PRIVATE"
        for word in call.group(1).split()[1:]:
            word = word.strip('"')
            if word in _KEYWORDS:
                visibility = word if word not in ("SYSTEM", "BEFORE", "AFTER") else visibility
                continue
            folder = _folder(word, here, root)
            if folder:
                found.append((visibility, folder))
    return found


def _folder(word, here, root):
    word = re.sub(r"^\$<BUILD_INTERFACE:(.*)>$", r"\1", word)
    word = word.replace("${CMAKE_CURRENT_SOURCE_DIR}", here)
    word = word.replace("${PROJECT_SOURCE_DIR}", root).replace("${CMAKE_SOURCE_DIR}", root)
    if "$" in word:
        return None  # the build tree or a variable this reading does not know
    return os.path.normpath(os.path.join(here, word))
