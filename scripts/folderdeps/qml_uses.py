"""The QML type names a QML file uses, resolved to the files that define them.

A capitalised name not after a '.' is a type: an object declaration ('Foo {'), a singleton,
attached object or enum ('Foo.member'), a property, 'as' or signature type. A lower-case name
(a value type such as 'windowButtonColors') counts only where a type stands: after 'property',
'as', ':' or 'list<'. Names outside the module (Qt's own, JavaScript's) define nothing here.
"""
import os
import re

from .source_text import blank
from .use import Use

_HEADER_LINE = re.compile(r"^[ \t]*(?:import|pragma)\b[^\n]*", re.MULTILINE)
_CAPITALISED = re.compile(r"(?<![\w.$])[A-Z]\w*")
_TYPED = re.compile(r"(?:\bproperty\s+|\bas\s+|:\s*|\blist\s*<\s*)([a-z]\w*)")


def qml_type_uses(root, path, names):
    """Every use of a name of 'names' ({name: defining file}) in the QML file at 'path'."""
    with open(path, encoding="utf-8", errors="replace") as text:
        code = _HEADER_LINE.sub("", blank(text.read()))
    found = [(match.start(), match.group(0)) for match in _CAPITALISED.finditer(code)]
    found += [(match.start(1), match.group(1)) for match in _TYPED.finditer(code)]
    file = os.path.relpath(path, root).replace(os.sep, "/")
    uses = []
    for offset, name in sorted(found):
        if name in names and names[name] != file:
            uses.append(Use(file, code.count("\n", 0, offset) + 1, names[name], name))
    return uses
