"""The #include "..." lines of the C++ (and Objective-C++) files of src/ and host/."""
import os
import re

from .source_text import blank
from .use import Use

CPP_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".mm", ".m")
_INCLUDE = re.compile(r'^[ \t]*#[ \t]*(?:include|import)[ \t]*"([^"\n]+)"', re.MULTILINE)


def include_uses(root, path, roots):
    """Every include of the file at 'path' that resolves to a file of the repository."""
    with open(path, encoding="utf-8", errors="replace") as text:
        code = blank(text.read(), keep_strings=True)
    uses = []
    for match in _INCLUDE.finditer(code):
        target = roots.resolve(path, match.group(1))
        if target:
            line = code.count("\n", 0, match.start()) + 1
            uses.append(Use(_rel(root, path), line, _rel(root, target), match.group(1)))
    return uses


def _rel(root, path):
    return os.path.relpath(path, root).replace(os.sep, "/")
