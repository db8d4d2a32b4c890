"""scripts/folder-deps.py on small fixture trees: each case adds files to one clean tree."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "folder-deps.py")

RULE = """\
app -> *
views/*/ui -> views/$1/bloc widgets
views/*/bloc -> core/*
widgets -> core/*
"""

# A screen of the zaehler family with its state holder, a widget, the core, and the
# composition root using them: every edge allowed, no cycle.
CLEAN_TREE = {
    "scripts/layer-rule.txt": RULE,
    "src/CMakeLists.txt": "target_include_directories(zelvora_app PUBLIC\n"
                          "    ${CMAKE_CURRENT_SOURCE_DIR})\n"
                          "target_include_directories(zelvora_app PRIVATE\n    views/zaehler/bloc)\n",
    "src/core/CMakeLists.txt": "target_include_directories(zelvora_core PUBLIC\n"
                               "    ${CMAKE_CURRENT_SOURCE_DIR})\n",
    "src/core/common/Clock.h": "#pragma once\nclass Clock {};\n",
    "src/views/zaehler/bloc/ReadingBloc.h": "#pragma once\n#include \"common/Clock.h\"\n"
                                            "class ReadingBloc : public QObject\n{\n    Q_OBJECT\n"
                                            "    QML_ELEMENT\n};\n",
    "src/views/zaehler/ui/ZaehlerScreen.qml": "import QtQuick\nItem {\n"
                                              "    property ReadingBloc bloc\n    Card {}\n}\n",
    "src/views/box/bloc/BoxBloc.h": "#pragma once\nclass BoxBloc {};\n",
    "src/widgets/Card.qml": "import QtQuick\nRectangle {}\n",
    "src/app/Main.qml": "import QtQuick\nWindow {\n    ZaehlerScreen {}\n}\n",
    "src/app/App.cpp": "#include \"views/box/bloc/BoxBloc.h\"\n#include <QGuiApplication>\n",
}

FOREIGN_STRUCT = """\
#pragma once
#include "views/zaehler/bloc/ReadingBloc.h"
struct ReadingSingleton
{
    Q_GADGET
    QML_FOREIGN(ReadingBloc)
    QML_NAMED_ELEMENT(Reading)
    QML_SINGLETON
};
"""

FOREIGN_MACRO = """\
#pragma once
#include "views/zaehler/bloc/ReadingBloc.h"
#define ZELVORA_QML_SINGLETON(QmlName, Class, instance) \\
    struct QmlName##QmlSingleton                        \\
    {                                                   \\
        QML_FOREIGN(Class)                              \\
        QML_NAMED_ELEMENT(QmlName)                      \\
    };
ZELVORA_QML_SINGLETON(Reading, ReadingBloc, app.reading())
"""

THREE_FAMILY_CYCLE = {
    "scripts/layer-rule.txt": "* -> *\n",
    "src/views/a/ui/AScreen.qml": "Item {\n    BScreen {}\n}\n",
    "src/views/b/ui/BScreen.qml": "Item {\n    CScreen {}\n}\n",
    "src/views/c/ui/CScreen.qml": "Item {\n    property var back: AScreen.Finished\n}\n",
}

# name: (files added to the clean tree, exit status, lines the output must contain)
CASES = {
    "clean tree passes": (
        {}, 0, ["  views/zaehler/ui -> views/zaehler/bloc (1)", "folder-deps: "]),
    "meter holder including a box holder header fails": (
        {"src/views/zaehler/bloc/ReadingBloc.cpp":
            "#include \"ReadingBloc.h\"\n\n#include \"views/box/bloc/BoxBloc.h\"\n"},
        1, ["FORBIDDEN views/zaehler/bloc -> views/box/bloc:",
            "src/views/zaehler/bloc/ReadingBloc.cpp:3 -> src/views/box/bloc/BoxBloc.h"]),
    "bare header name is found through the target's include folders": (
        {"src/widgets/Picker.cpp": "#include \"ReadingBloc.h\"\n"},
        1, ["src/widgets/Picker.cpp:1 -> src/views/zaehler/bloc/ReadingBloc.h"]),
    "host including a screen's header fails": (
        {"host/Start.cpp": "#include \"views/zaehler/bloc/ReadingBloc.h\"\n"},
        1, ["FORBIDDEN host -> views/zaehler/bloc:"]),
    "widget using a screen family's QML type fails": (
        {"src/widgets/Banner.qml": "import QtQuick\nItem {\n    ZaehlerScreen {}\n}\n"},
        1, ["FORBIDDEN widgets -> views/zaehler/ui:",
            "src/widgets/Banner.qml:3 -> ZaehlerScreen (src/views/zaehler/ui/ZaehlerScreen.qml)"]),
    "screen using another family's holder type fails": (
        {"src/views/box/ui/BoxScreen.qml": "Item {\n    property ReadingBloc bloc\n}\n"},
        1, ["FORBIDDEN views/box/ui -> views/zaehler/bloc:"]),
    "singleton registered by a foreign struct is a use of its class's folder": (
        {"src/app/QmlSingletons.h": FOREIGN_STRUCT,
         "src/widgets/Banner.qml": "Text {\n    text: Reading.value\n}\n"},
        1, ["src/widgets/Banner.qml:2 -> Reading (src/views/zaehler/bloc/ReadingBloc.h)"]),
    "singleton registered by a macro line is a use of its class's folder": (
        {"src/app/QmlSingletons.h": FOREIGN_MACRO,
         "src/widgets/Banner.qml": "Text {\n    text: Reading.value\n}\n"},
        1, ["src/widgets/Banner.qml:2 -> Reading (src/views/zaehler/bloc/ReadingBloc.h)"]),
    "lower-case value type counts where a type stands": (
        {"src/theme/ButtonColours.h": "struct ButtonColours\n{\n    Q_GADGET\n"
                                      "    QML_VALUE_TYPE(buttonColours)\n};\n",
         "src/widgets/Button.qml": "Item {\n    property buttonColours colours\n}\n"},
        1, ["src/widgets/Button.qml:2 -> buttonColours (src/theme/ButtonColours.h)"]),
    "names in comments and strings are no use": (
        {"src/widgets/Banner.qml": "// ZaehlerScreen {}\nText {\n    text: \"ZaehlerScreen.open\"\n"
                                   "    /* ReadingBloc.x */\n}\n",
         "src/widgets/Note.cpp": "// #include \"views/box/bloc/BoxBloc.h\"\n"
                                 "/*\n#include \"views/box/bloc/BoxBloc.h\"\n*/\n"},
        0, ["folder-deps: "]),
    "include that resolves nowhere is ignored": (
        {"src/views/zaehler/bloc/ReadingBloc.cpp":
            "#include \"QObject\"\n#include \"private/qobject_p.h\"\n#include \"ReadingBloc.h\"\n"},
        0, ["folder-deps: "]),
    "three-folder QML cycle is one component naming all three": (
        THREE_FAMILY_CYCLE,
        1, ["CYCLE of 3 folders: views/a/ui, views/b/ui, views/c/ui",
            "src/views/a/ui/AScreen.qml:2 -> BScreen (src/views/b/ui/BScreen.qml)",
            "src/views/b/ui/BScreen.qml:2 -> CScreen (src/views/c/ui/CScreen.qml)",
            "src/views/c/ui/CScreen.qml:2 -> AScreen (src/views/a/ui/AScreen.qml)"]),
    "unreadable rule line names its place": (
        {"scripts/layer-rule.txt": RULE + "widgets => theme\n"},
        2, ["layer-rule.txt:5: expected 'SOURCE -> TARGET ...'"]),
}


def run_on(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**CLEAN_TREE, **files}.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                              text=True, check=False)
    return done.returncode, done.stdout + done.stderr


class FolderDepsTest(unittest.TestCase):
    def test_cases(self):
        for name, (files, status, expected) in CASES.items():
            with self.subTest(name):
                code, output = run_on(files)
                self.assertEqual(code, status, output)
                for line in expected:
                    self.assertIn(line, output)

    def test_cycle_through_allowed_edges_is_reported_once(self):
        _, output = run_on(THREE_FAMILY_CYCLE)
        self.assertEqual(output.count("CYCLE"), 1, output)
        self.assertNotIn("FORBIDDEN", output)


if __name__ == "__main__":
    unittest.main()
