#!/usr/bin/env python3
"""The phone packages' and the macOS bundle's declarations, which no build on this machine
reads: the Android manifest against what the Java helper and the Android versions need, the
iOS and macOS property lists, the macOS sandbox entitlements."""
import pathlib
import plistlib
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from check_tools import run_only_with

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
ANDROID = SOURCE / "host/android"
IOS = SOURCE / "host/ios"
MACOS = SOURCE / "host/macos"
NS = "{http://schemas.android.com/apk/res/android}"
PACKAGE = "de.zelvora.field"

# Words of German usage texts; an English or empty text has none of them.
GERMAN = re.compile(r"\b(und|die|der|den|mit|über|um|zu|nur|keinen|nutzt)\b|[äöüß]")


def android_attribute(element, name):
    return element.get(NS + name)


class AndroidManifest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = ANDROID / "AndroidManifest.xml"
        cls.root = ElementTree.parse(cls.path).getroot()
        cls.permissions = {}
        for element in cls.root.iter("uses-permission"):
            name = android_attribute(element, "name").removeprefix("android.permission.")
            cls.permissions.setdefault(name, []).append(element)
        cls.java = {p.stem: p.read_text(encoding="utf-8")
                    for p in (ANDROID / "src" / PACKAGE.replace(".", "/")).glob("*.java")}

    def permission(self, name):
        self.assertIn(name, self.permissions, f"{name} not declared")
        return self.permissions[name][0]

    def test_is_well_formed(self):
        result = subprocess.run(["xmllint", "--noout", str(self.path)], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_every_permission_declared_once(self):
        twice = [name for name, elements in self.permissions.items() if len(elements) > 1]
        self.assertEqual(twice, [])

    def test_bluetooth_permissions_by_android_version(self):
        # Legacy permissions only up to Android 11; scan and connect from Android 12 on, for
        # every version after it.
        for name, max_sdk in (("BLUETOOTH", "30"), ("BLUETOOTH_ADMIN", "30"),
                              ("BLUETOOTH_SCAN", None), ("BLUETOOTH_CONNECT", None)):
            with self.subTest(permission=name):
                self.assertEqual(android_attribute(self.permission(name), "maxSdkVersion"),
                                 max_sdk)

    def test_location_for_scanning(self):
        # Scanning needs precise location up to Android 11 at least; a location permission
        # limited below that, or a scan that promises never to locate while location is
        # asked for on every version, breaks discovery.
        fine = self.permission("ACCESS_FINE_LOCATION")
        max_sdk = android_attribute(fine, "maxSdkVersion")
        self.assertTrue(max_sdk is None or int(max_sdk) >= 30, max_sdk)
        flags = android_attribute(self.permission("BLUETOOTH_SCAN"), "usesPermissionFlags") or ""
        if max_sdk is None:
            self.assertNotIn("neverForLocation", flags)
        # Android 12 grants fine location only together with coarse location.
        self.permission("ACCESS_COARSE_LOCATION")

    def test_reminder_permissions(self):
        self.permission("POST_NOTIFICATIONS")
        self.permission("RECEIVE_BOOT_COMPLETED")
        self.assertTrue({"SCHEDULE_EXACT_ALARM", "USE_EXACT_ALARM"} & self.permissions.keys())

    def test_other_permissions_and_features(self):
        for name in ("CAMERA", "INTERNET", "ACCESS_NETWORK_STATE"):
            with self.subTest(permission=name):
                self.permission(name)
        features = {android_attribute(f, "name") for f in self.root.iter("uses-feature")}
        self.assertIn("android.hardware.bluetooth_le", features)

    def test_activity_is_portrait_and_takes_shared_files(self):
        activities = self.root.findall("application/activity")
        self.assertEqual(len(activities), 1)
        activity = activities[0]
        self.assertEqual(android_attribute(activity, "screenOrientation"), "portrait")
        actions = {android_attribute(a, "name") for a in activity.iter("action")}
        self.assertLessEqual({"android.intent.action.MAIN", "android.intent.action.SEND",
                              "android.intent.action.SEND_MULTIPLE"}, actions)

    def test_components_with_intent_filters_say_whether_they_are_exported(self):
        # Android 12 refuses to install a package where one of them does not.
        for component in self.root.find("application"):
            if component.find("intent-filter") is not None:
                with self.subTest(component=android_attribute(component, "name")):
                    self.assertIn(android_attribute(component, "exported"), ("true", "false"))

    def test_declared_components_and_java_classes_match(self):
        declared = {android_attribute(c, "name") for c in self.root.find("application")
                    if c.tag in ("activity", "receiver")}
        ours = {name.removeprefix(PACKAGE + ".") for name in declared
                if name.startswith(PACKAGE + ".")}
        self.assertLessEqual(ours, self.java.keys(), "declared without a class")
        receivers = {name for name, text in self.java.items()
                     if re.search(r"extends\s+BroadcastReceiver\b", text)}
        self.assertLessEqual(receivers, ours, "receivers never declared never run")
        boot = self.root.find("application/receiver/intent-filter/action"
                              "[@{0}name='android.intent.action.BOOT_COMPLETED']".format(NS))
        self.assertIsNotNone(boot)

    def test_native_calls_match_the_java_helper(self):
        # A wrong name or signature fails only on a phone, at the first call.
        native = (ANDROID / "AndroidNotifications.cpp").read_text(encoding="utf-8")
        helper = self.java["ReminderNotifications"]
        for method in re.findall(r'callHelper\("(\w+)"', native):
            with self.subTest(method=method):
                self.assertRegex(helper, r"public static String %s\(Context \w+, String \w+\)"
                                 % method)
        self.assertRegex(helper, r"public static String cancelAll\(Context \w+\)")
        self.assertRegex(helper, r"public static synchronized void attach\(Context \w+\)")
        self.assertRegex(helper, r"private static native void nativeTapped\(String \w+\)")
        self.assertIn('"nativeTapped", "(Ljava/lang/String;)V"', native)

    def test_small_icon_named_by_the_reminder_exists(self):
        reminder = (SOURCE / "src/reminder/ReminderNotifications.cpp").read_text(
            encoding="utf-8")
        icon = re.search(r'androidIcon = QStringLiteral\("(\w+)"\)', reminder).group(1)
        self.assertTrue(list((ANDROID / "res").glob(f"drawable*/{icon}.*")), icon)


class AndroidJavaHelper(unittest.TestCase):
    def test_compiles_for_the_java_version_of_the_package(self):
        # Against stand-ins of the Android, AndroidX, org.json and Qt classes it uses, with
        # their real signatures (tests/packaging/android-stubs): catches wrong types, unhandled
        # checked exceptions and language features newer than the package's Java 8.
        stubs = pathlib.Path(__file__).resolve().parent / "android-stubs"
        sources = sorted(stubs.rglob("*.java")) + sorted((ANDROID / "src").rglob("*.java"))
        with tempfile.TemporaryDirectory() as classes:
            result = subprocess.run(
                ["javac", "--release", "8", "-Xlint:all,-serial,-options", "-Werror", "-d",
                 classes, "-sourcepath", str(stubs)] + [str(s) for s in sources],
                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


def pkg_config(*arguments):
    return subprocess.run(["pkg-config", *arguments], check=True, capture_output=True,
                          text=True).stdout.split()


class AndroidNativeCode(unittest.TestCase):
    def test_compiles_against_qts_android_headers(self):
        # Qt's desktop headers declare its Android API (QJniObject, the permission requests)
        # when __ANDROID__ is set; jni.h comes from the JDK. Syntax only: nothing to link.
        jdk = pathlib.Path(subprocess.run(["readlink", "-f", "/usr/bin/javac"], check=True,
                                          capture_output=True, text=True).stdout.strip())
        jni = jdk.parent.parent / "include"
        qt_core = next(pathlib.Path(flag[2:]) for flag in pkg_config("--cflags-only-I", "Qt6Core")
                       if flag.endswith("/QtCore"))
        version = pkg_config("--modversion", "Qt6Core")[0]
        qt_flags = [f.replace("-I", "-isystem", 1) if f.startswith("-I") else f
                    for f in pkg_config("--cflags", "Qt6Widgets", "Qt6Quick", "Qt6Multimedia")]
        qcoro = next(pathlib.Path("/usr/include").glob("qcoro6"))
        flags = ["-std=c++20", "-fsyntax-only", "-fPIC", "-D__ANDROID__",
                 '-DZELVORA_VERSION="0"', "-Wall", "-Wextra", "-Werror",
                 # The JDK's jni.h names JNINativeMethod's strings char*, the NDK's const char*.
                 "-Wno-write-strings",
                 "-I" + str(jni), "-I" + str(jni / "linux"), *qt_flags,
                 "-isystem", str(qt_core / version), "-isystem", str(qt_core / version / "QtCore"),
                 "-isystem", str(qcoro), "-isystem", str(qcoro / "qcoro"),
                 "-I" + str(SOURCE / "host"), "-I" + str(SOURCE / "host/phone"),
                 "-I" + str(SOURCE / "src"), "-I" + str(SOURCE / "src/core")]
        for source in sorted(ANDROID.glob("*.cpp")) + [SOURCE / "host/phone/PhoneMain.cpp"]:
            with self.subTest(source=source.name):
                result = subprocess.run(["g++", *flags, str(source)], capture_output=True,
                                        text=True)
                self.assertEqual(result.returncode, 0, result.stderr)


def cmake_properties(cmake_file):
    return set(re.findall(r"\b(MACOSX_BUNDLE_\w+)\b", cmake_file.read_text(encoding="utf-8")))


class PropertyLists(unittest.TestCase):
    FILES = (IOS / "Info.plist", MACOS / "Info.plist.in", MACOS / "Zelvora.entitlements")

    def test_are_valid_property_lists(self):
        for path in self.FILES:
            with self.subTest(file=path.name):
                result = subprocess.run(["plistutil", "-i", str(path), "-o", "/dev/null"],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                plistlib.loads(path.read_bytes())

    def test_every_placeholder_is_set_by_cmake(self):
        # EXECUTABLE_NAME is CMake's own; the others come from the target's properties.
        for plist, cmake in ((IOS / "Info.plist", IOS / "CMakeLists.txt"),
                             (MACOS / "Info.plist.in", MACOS / "CMakeLists.txt")):
            used = set(re.findall(r"\$\{(\w+)\}", plist.read_text(encoding="utf-8")))
            with self.subTest(file=str(plist.relative_to(SOURCE))):
                self.assertLessEqual(used - {"MACOSX_BUNDLE_EXECUTABLE_NAME"},
                                     cmake_properties(cmake))

    def test_usage_texts_are_german(self):
        for plist, keys in ((IOS / "Info.plist",
                             ("NSBluetoothAlwaysUsageDescription", "NSCameraUsageDescription")),
                            (MACOS / "Info.plist.in", ("NSBluetoothAlwaysUsageDescription",))):
            values = plistlib.loads(plist.read_bytes())
            for key in keys:
                with self.subTest(file=plist.parent.name, key=key):
                    self.assertRegex(values.get(key, ""), GERMAN)

    def test_ios_is_portrait_only(self):
        values = plistlib.loads((IOS / "Info.plist").read_bytes())
        for key in ("UISupportedInterfaceOrientations", "UISupportedInterfaceOrientations~ipad"):
            with self.subTest(key=key):
                orientations = values.get(key, [])
                self.assertTrue(orientations)
                self.assertTrue(all(o.startswith("UIInterfaceOrientationPortrait")
                                    for o in orientations), orientations)
        # An iPad in split view ignores the orientations unless the app asks for full screen.
        self.assertIs(values.get("UIRequiresFullScreen"), True)

    def test_macos_sandbox_allows_the_box_and_chosen_files(self):
        entitlements = plistlib.loads((MACOS / "Zelvora.entitlements").read_bytes())
        self.assertIs(entitlements.get("com.apple.security.app-sandbox"), True)
        for key in ("com.apple.security.network.client", "com.apple.security.device.bluetooth",
                    "com.apple.security.files.user-selected.read-only"):
            with self.subTest(entitlement=key):
                self.assertIs(entitlements.get(key), True)


if __name__ == "__main__":
    qt_core = next(pathlib.Path(flag[2:]) for flag in pkg_config("--cflags-only-I", "Qt6Core")
                   if flag.endswith("/QtCore"))
    private = qt_core / pkg_config("--modversion", "Qt6Core")[0] / "QtCore/private"
    run_only_with("xmllint", "javac", "plistutil", files=[private / "qandroidextras_p.h"])
    unittest.main(argv=sys.argv[:1], verbosity=2)
