"""One use of another file: what makes an edge between two nodes."""
import collections

# file and target are paths relative to the repository; name is what the file wrote (an
# include or a QML type name), for the report.
Use = collections.namedtuple("Use", "file line target name")


def describe(use):
    shown = use.target if use.target.endswith(use.name) else f"{use.name} ({use.target})"
    return f"{use.file}:{use.line} -> {shown}"
