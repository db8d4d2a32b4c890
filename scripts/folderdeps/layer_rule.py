"""The table of allowed edges between nodes, read from a plain-text file.

Each line is 'SOURCE -> TARGET TARGET ...'; '#' starts a comment. In a pattern, a '*' folder
matches any one folder name; in a source it is remembered, and '$1', '$2', ... in the targets
stand for what the first, second, ... '*' matched. A lone '*' matches every node.
"""
import re

_LINE = re.compile(r"^(\S+)\s*->\s*(\S.*)$")
_PATTERN = re.compile(r"^(\*|(\*|\$\d|[\w.-]+)(/(\*|\$\d|[\w.-]+))*)$")


class RuleError(Exception):
    pass


class LayerRule:
    def __init__(self, rules):
        # (source regex, [target pattern, ...]) in file order
        self._rules = rules

    @classmethod
    def read(cls, path):
        with open(path, encoding="utf-8") as text:
            return cls.parse(text.read(), path)

    @classmethod
    def parse(cls, text, origin="<rule>"):
        rules = []
        for number, line in enumerate(text.splitlines(), 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            match = _LINE.match(line)
            if not match:
                raise RuleError(f"{origin}:{number}: expected 'SOURCE -> TARGET ...': {line}")
            source, targets = match.group(1), match.group(2).split()
            stars = source.split("/").count("*") if source != "*" else 0
            for pattern, usable in [(source, 0)] + [(target, stars) for target in targets]:
                if not _is_pattern(pattern, usable):
                    raise RuleError(f"{origin}:{number}: not a node pattern: {pattern}")
            rules.append((re.compile(_regex(source, capture=True)), targets))
        return cls(rules)

    def allows(self, source, target):
        for source_regex, targets in self._rules:
            match = source_regex.fullmatch(source)
            if not match:
                continue
            for pattern in targets:
                if re.fullmatch(_regex(pattern, captured=match.groups()), target):
                    return True
        return False


def _is_pattern(pattern, usable):
    """Well formed, and each '$n' names one of the 'usable' remembered folders."""
    wanted = [int(folder[1:]) for folder in pattern.split("/") if folder.startswith("$")]
    return bool(_PATTERN.match(pattern)) and all(1 <= n <= usable for n in wanted)


def _regex(pattern, capture=False, captured=()):
    if pattern == "*":
        return ".+"
    parts = []
    for folder in pattern.split("/"):
        if folder == "*":
            parts.append("([^/]+)" if capture else "[^/]+")
        elif folder.startswith("$"):
            index = int(folder[1:]) - 1
            parts.append(re.escape(captured[index]))
        else:
            parts.append(re.escape(folder))
    return "/".join(parts)
