"""Where each QML type name of the one QML module of src/ is defined.

A name is a QML file's base name, or a C++ class of a header that registers itself
(QML_ELEMENT, QML_NAMED_ELEMENT, QML_VALUE_TYPE, QML_SINGLETON, QML_UNCREATABLE). A registration
of a foreign class (QML_FOREIGN, or a macro such as ZELVORA_QML_SINGLETON(Name, Class) naming a
QML name and a class) is defined where that class is, not where the registering line is.
"""
import os
import re

from .source_text import blank

_CLASS = re.compile(r"\b(?<!enum\s)(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*\s+)?(\w+)\s*(?:final\s*)?"
                    r"(?::[^;{}()]*)?\{")
_MACRO = re.compile(r"\b(QML_ELEMENT|QML_SINGLETON|QML_UNCREATABLE|QML_NAMED_ELEMENT|"
                    r"QML_VALUE_TYPE|QML_FOREIGN)\b\s*(?:\(\s*(\w*))?")
_PAIR = re.compile(r"\b[A-Z][A-Z0-9_]*QML[A-Z0-9_]*\s*\(\s*(\w+)\s*,\s*(\w+)\s*[,)]")
_DIRECTIVE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.MULTILINE)
_NAMING = ("QML_NAMED_ELEMENT", "QML_VALUE_TYPE")


def qml_names(root, qml_files, headers):
    """{QML name: defining file relative to root} for the given QML files and C++ headers."""
    names = {os.path.splitext(os.path.basename(path))[0]: path for path in qml_files}
    texts = {path: _read(path) for path in headers}
    classes = {}
    for path, code in texts.items():
        for match in _CLASS.finditer(code):
            classes.setdefault(match.group(1), path)
    for path, code in texts.items():
        for name, defined_by in _registrations(code, path, classes):
            names[name] = defined_by
    return {name: os.path.relpath(path, root).replace(os.sep, "/") for name, path in names.items()}


def _registrations(code, path, classes):
    yield from _macro_registrations(code, path, classes)
    for first, second in _PAIR.findall(code):
        if second in classes:
            yield first, classes[second]
        elif first in classes:
            yield second, classes[first]


def _macro_registrations(code, path, classes):
    """The registration of each class of this header that carries QML macros."""
    starts = [(match.start(), match.group(1)) for match in _CLASS.finditer(code)]
    found = {}
    for macro in _MACRO.finditer(code):
        owner = [name for start, name in starts if start < macro.start()]
        if owner:
            found.setdefault(owner[-1], {})[macro.group(1)] = macro.group(2)
    for owner, macros in found.items():
        foreign = macros.get("QML_FOREIGN")
        named = next((macros[key] for key in _NAMING if macros.get(key)), None)
        name = named or foreign or owner
        yield name, classes.get(foreign, path) if foreign else path


def _read(path):
    """The code without comments, strings and preprocessor lines: a macro's definition
    registers nothing, its uses do."""
    with open(path, encoding="utf-8", errors="replace") as text:
        code = blank(text.read())
    return _DIRECTIVE.sub(lambda match: "\n" * match.group(0).count("\n"), code)
