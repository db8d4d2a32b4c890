/*
 * Checks that the store folder, its database file with the WAL and shared-memory companions, and
 * the preferences file end up closed to group and others under a permissive 022 umask. It covers
 * files created fresh and files that already exist with mode 0644, and it checks both while the
 * store is open and after it closes. A second test checks that creating the application's folders
 * below a sticky world-writable folder and a 0755 home leaves those parents' modes alone, while
 * the new folders get 0700. openToOthers walks the temporary tree and lists every entry with any
 * 077 bit, so an empty list means the test passed.
 */
#include "StoreTestSupport.h"
#include "preferences/SettingsPreferences.h"
#include "store/BoxNames.h"
#include "store/KeyedBox.h"
#include "store/ListBox.h"
#include "store/OwnerOnlyFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Everything below `root` that group or others may read, write or enter.
QStringList openToOthers(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status;
        // lstat judges a symlink by its own mode, not its target's; st_mode & 077 keeps only the
        // group and other bits.
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & 077)) {
            // The mode is printed as three octal digits padded with zeros, so a file with mode
            // 0640 shows as "640 path" and one with mode 040 as "040 path".
            found << QString("%1 %2").arg(status.st_mode & 0777, 3, 8, QChar('0')).arg(path);
        }
    }
    return found;
}

void createOpenFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Mode 0644 makes the code under test narrow an existing file, not only create a new one
    // closed. A failing QVERIFY here returns only from this helper, and the caller carries on.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther));
}
} // namespace

class PrivateFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void storeAndPreferencesAreTheUsersAlone_data();
    void storeAndPreferencesAreTheUsersAlone();
    void foldersAboveKeepTheirModes();

private:
    // Holds the umask from before initTestCase so that cleanupTestCase can put it back.
    mode_t m_previousUmask = 0;
};

void PrivateFilesTest::initTestCase()
{
    // The usual umask: new files readable by everyone unless we say otherwise.
    m_previousUmask = ::umask(022);
}

void PrivateFilesTest::cleanupTestCase()
{
    ::umask(m_previousUmask);
}

void PrivateFilesTest::storeAndPreferencesAreTheUsersAlone_data()
{
    QTest::addColumn<bool>("leftOpenBefore");
    QTest::newRow("created fresh") << false;
    QTest::newRow("left open by an earlier version") << true;
}

void PrivateFilesTest::storeAndPreferencesAreTheUsersAlone()
{
    QFETCH(bool, leftOpenBefore);
    QTemporaryDir root;
    const QString storeDirectory = root.filePath("data/Zelvora/Zelvora");
    const QString preferencesFile = root.filePath("config/Zelvora/Zelvora.conf");
    if (leftOpenBefore) {
        QVERIFY(QDir().mkpath(storeDirectory));
        QVERIFY(QDir().mkpath(QFileInfo(preferencesFile).path()));
        const QString store = QDir(storeDirectory).filePath(LocalStore::fileName);
        // The store file, its -wal and -shm companions and the preferences file all exist as 0644
        // before the store is opened.
        for (const QString& file : {store, store + "-wal", store + "-shm", preferencesFile}) {
            createOpenFile(file);
        }
    }
    // Above the folders the application works in, nothing is ours to change.
    for (const QString& folder :
         {root.filePath("data"), root.filePath("data/Zelvora"), root.filePath("config")}) {
        QVERIFY(QDir().mkpath(folder));
        // These parents are set to 0700 first, so any entry the scan flags can only come from what
        // the application created or widened.
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // One write to each box and one setting make sure the database, its WAL and the preferences
    // file all exist with content before the scan.
    auto store = openStore(storeDirectory);
    store->listBox(BoxNames::saveBoxName).add("reading");
    store->keyedBox(BoxNames::cacheBoxName).put("k", "list");
    SettingsPreferences preferences(preferencesFile);
    QVERIFY(preferences.setString("loginname", "ableser"));
    // While the store is open its WAL and shared-memory files exist too.
    QVERIFY(QFile::exists(store->filePath() + "-wal"));
    // The first scan runs while the companions exist; closing the store may rewrite or remove
    // them, so the same scan runs again after reset.
    QStringList open = openToOthers(root.path());
    QVERIFY2(open.isEmpty(), qPrintable(open.join('\n')));
    store.reset();
    open = openToOthers(root.path());
    QVERIFY2(open.isEmpty(), qPrintable(open.join('\n')));
}

// Making the application's folders below the user's home or /tmp must not narrow those: a
// /tmp closed to others breaks every other program on the machine.
void PrivateFilesTest::foldersAboveKeepTheirModes()
{
    QTemporaryDir root;
    const QString shared = root.filePath("tmp");
    const QString home = root.filePath("home");
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(home));
    // 01777 is sticky and world-writable, the mode a shared /tmp has.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    QVERIFY(::chmod(QFile::encodeName(home).constData(), 0755) == 0);

    auto store = openStore(shared + "/store/Zelvora");
    SettingsPreferences preferences(home + "/.config/Zelvora/Zelvora.conf");
    QVERIFY(preferences.setString("loginname", "ableser"));
    // Calling ensureDirectory on the existing shared folder itself must still leave it at 01777,
    // which the first comparison checks.
    QVERIFY(OwnerOnlyFiles::ensureDirectory(shared));

    const auto mode = [](const QString& path) {
        struct stat status;
        // The 07777 mask keeps the sticky and setuid bits and drops the file-type bits; a failed
        // stat yields 0, which fails every comparison below.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                         : 0;
    };
    QCOMPARE(mode(shared), mode_t(01777));
    QCOMPARE(mode(home), mode_t(0755));
    // The intermediate "store" folder, created only on the way to the leaf, must be 0700 as well.
    QCOMPARE(mode(shared + "/store"), mode_t(0700));
    QCOMPARE(mode(shared + "/store/Zelvora"), mode_t(0700));
    QCOMPARE(mode(home + "/.config/Zelvora"), mode_t(0700));
}

QTEST_GUILESS_MAIN(PrivateFilesTest)
#include "tst_private_files.moc"
