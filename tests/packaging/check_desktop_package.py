#!/usr/bin/env python3
"""The desktop program as installed and packaged: `cmake --install` of the built tree into a
scratch prefix, the installed program started offscreen up to its login screen, and the Debian
package cpack makes from the same tree. Reuses the built tree; builds nothing."""
import argparse
import os
import pathlib
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile

from check_tools import run_only_with
import unittest

ARGS = None


def expected_files(build):
    """The installed files, under the library folder the tree was configured with."""
    cache = (pathlib.Path(build) / "CMakeCache.txt").read_text(encoding="utf-8")
    libdir = re.search(r"^CMAKE_INSTALL_LIBDIR:PATH=(.*)$", cache, re.MULTILINE).group(1)
    return {
        "bin/Zelvora",
        f"{libdir}/zelvora/libzelvora_app.so",
        "share/applications/de.zelvora.field.desktop",
        "share/icons/hicolor/192x192/apps/de.zelvora.field.png",
    }


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs)


def closed_loopback_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def qml_imports(source):
    """Module names imported by the application's QML, including QML written in C++ strings."""
    pattern = re.compile(r'^\s*(?:"\s*)?import\s+([A-Za-z][\w.]*)', re.MULTILINE)
    modules = set()
    for path in list(source.glob("src/**/*.qml")) + list(source.glob("src/**/*.cpp")):
        text = path.read_text(encoding="utf-8")
        if path.suffix == ".cpp":
            text = "\n".join(re.findall(r'"(import [^"\\]*)', text))
        modules.update(pattern.findall(text))
    return modules - {"Zelvora"}


class InstalledProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="zelvora-install-"))
        cls.prefix = cls.scratch / "usr"
        run(["cmake", "--install", ARGS.build, "--prefix", str(cls.prefix)])
        cls.files = {str(p.relative_to(cls.prefix)) for p in cls.prefix.rglob("*") if p.is_file()}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_installs_only_the_program_its_library_and_launcher(self):
        # Tests, benchmarks, the reference service and the simulated box's module stay out.
        self.assertEqual(self.files, expected_files(ARGS.build))

    def test_program_finds_the_installed_library(self):
        linked = run(["ldd", str(self.prefix / "bin/Zelvora")]).stdout
        self.assertNotIn("not found", linked)
        library = re.search(r"libzelvora_app\.so => (\S+)", linked)
        self.assertIsNotNone(library, linked)
        installed = next(f for f in expected_files(ARGS.build) if f.endswith(".so"))
        self.assertEqual(pathlib.Path(library.group(1)).resolve(),
                         (self.prefix / installed).resolve())

    def test_launcher_entry_is_valid(self):
        entry = self.prefix / "share/applications/de.zelvora.field.desktop"
        result = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True,
                                text=True)
        errors = [line for line in result.stdout.splitlines() if "error:" in line]
        self.assertEqual((result.returncode, errors), (0, []), result.stdout)
        text = entry.read_text(encoding="utf-8")
        self.assertRegex(text, r"(?m)^Exec=Zelvora\b")
        self.assertRegex(text, r"(?m)^Icon=de\.zelvora\.field$")
        self.assertRegex(text, r"(?m)^Categories=Office;Utility;$")

    def test_icon_size_matches_its_folder(self):
        icon = self.prefix / "share/icons/hicolor/192x192/apps/de.zelvora.field.png"
        header = icon.read_bytes()[:24]
        self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", header[16:24]), (192, 192))

    def start_installed(self, *arguments):
        home = self.scratch / "home"
        runtime = self.scratch / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_DATA_HOME": str(home / ".local/share"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_RUNTIME_DIR": str(runtime),
            "QT_QPA_PLATFORM": "offscreen",
        }
        # A sanitized build's settings and suppressions, as every other test has them.
        env.update({name: value for name, value in os.environ.items()
                    if name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")})
        url = f"--service-url=http://127.0.0.1:{closed_loopback_port()}"
        result = subprocess.run([str(self.prefix / "bin/Zelvora"), "--self-test", url, *arguments],
                                env=env, capture_output=True, text=True, timeout=120)
        return result.returncode, result.stdout + result.stderr

    def test_installed_program_reaches_its_login_screen(self):
        code, output = self.start_installed()
        self.assertEqual(code, 0, output)
        self.assertIn("Self-test passed: login screen shown", output)

    def test_installed_program_has_no_simulated_box_to_start_with(self):
        # Asked for it, the installed program says it has none rather than use the radio.
        code, output = self.start_installed("--simulated-box")
        self.assertEqual(code, 1, output)
        self.assertIn("in diesem Build aber nicht enthalten", output)
        self.assertNotIn("Self-test passed", output)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="zelvora-deb-"))
        config = pathlib.Path(ARGS.build) / "CPackConfig.cmake"
        run(["cpack", "--config", str(config), "-G", "DEB", "-B", str(cls.scratch)])
        packages = list(cls.scratch.glob("*.deb"))
        assert len(packages) == 1, packages
        cls.deb = packages[0]
        cls.fields = {}
        for line in run(["dpkg-deb", "--field", str(cls.deb)]).stdout.splitlines():
            if ": " in line and not line.startswith(" "):
                key, value = line.split(": ", 1)
                cls.fields[key] = value
        cls.depends = {d.split()[0] for d in re.split(r",\s*|\s*\|\s*", cls.fields["Depends"])}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_control_fields(self):
        for field in ("Package", "Version", "Architecture", "Maintainer", "Section",
                      "Description"):
            with self.subTest(field=field):
                self.assertTrue(self.fields.get(field), field)
        self.assertEqual(self.fields["Package"], "zelvora")

    def test_contents_are_the_installed_files_under_usr(self):
        listing = run(["dpkg-deb", "--contents", str(self.deb)]).stdout
        files = {line.split()[-1].removeprefix("./usr/") for line in listing.splitlines()
                 if not line.startswith("d")}
        self.assertEqual(files, expected_files(ARGS.build))

    def test_depends_on_linked_libraries(self):
        # Found by dpkg-shlibdeps from the program and its library.
        for package in ("libc6", "libqt6core6", "libqt6quick6", "libqt6bluetooth6"):
            with self.subTest(package=package):
                self.assertIn(package, self.depends)

    def test_depends_on_every_imported_qml_module(self):
        qml_root = pathlib.Path(run(["qtpaths6", "--query", "QT_INSTALL_QML"]).stdout.strip())
        for module in sorted(qml_imports(pathlib.Path(ARGS.source))):
            parts = module.split(".")
            qmldir = qml_root.joinpath(*parts, "qmldir")
            with self.subTest(module=module):
                if not qmldir.exists():
                    # A part of a module its library registers (QtQml.Models) comes with it.
                    self.assertTrue(qml_root.joinpath(parts[0], "qmldir").exists(),
                                    f"{module} is not installed here")
                    continue
                owner = run(["dpkg", "-S", str(qmldir)]).stdout.split(":")[0]
                self.assertIn(owner, self.depends)

    def test_depends_on_what_is_loaded_at_run_time(self):
        # Opened without being linked: QtKeychain's Secret Service back end, the file dialog's
        # folder model, the web view's back end.
        for package in ("libsecret-1-0", "qml6-module-qt-labs-folderlistmodel",
                        "qt6-webview-plugins", "qml6-module-qtwebengine"):
            with self.subTest(package=package):
                self.assertIn(package, self.depends)


if __name__ == "__main__":
    run_only_with("dpkg-shlibdeps", "desktop-file-validate")
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
