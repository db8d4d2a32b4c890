/*
 * Tests how the theme choice and user data are kept in an INI-backed settings store through
 * SharedPref, and that ThemeBloc signals on each event. The theme is stored as a quoted JSON
 * string literal. Reading maps it back to an AppTheme, falls back to the dark theme when nothing
 * is stored, and gives no value for an unknown name or for unquoted text. User data is JSON under
 * its own key; malformed text, and 100 nested brackets, make reading throw JsonDecodeError.
 */
#include "json/JsonDecodeError.h"
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "preferences/SharedPref.h"
#include "theme/ThemeBloc.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class PreferencesThemeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void getTheme_data();
    void getTheme();
    void saveThemeStoresAJsonStringLiteral();
    void userDataJson();
    void themeBlocEmitsOnEveryEvent();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsPreferences> m_prefs;
};

void PreferencesThemeTest::init()
{
    // m_dir is shared by all test functions, so the file is removed before opening to start each
    // one from empty settings.
    QFile::remove(m_dir.filePath("prefs.ini"));
    m_prefs = std::make_unique<SettingsPreferences>(m_dir.filePath("prefs.ini"));
}

void PreferencesThemeTest::cleanup()
{
    m_prefs.reset();
}

void PreferencesThemeTest::getTheme_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected"); // -1: nothing
    QTest::newRow("nothing stored") << QString() << int(AppTheme::darkTheme);
    QTest::newRow("light") << R"("AppTheme.lightTheme")" << int(AppTheme::lightTheme);
    QTest::newRow("dark") << R"("AppTheme.darkTheme")" << int(AppTheme::darkTheme);
    QTest::newRow("names no theme") << R"("AppTheme.blueTheme")" << -1;
    QTest::newRow("without quotes") << "AppTheme.lightTheme" << -1;
}

void PreferencesThemeTest::getTheme()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    // A null string leaves the key unset, which is a different case from storing text.
    if (!stored.isNull()) {
        m_prefs->setString(PrefKey::selectedTheme, stored);
    }
    const auto theme = SharedPref(*m_prefs).theme();
    QCOMPARE(theme.has_value() ? int(*theme) : -1, expected);
}

void PreferencesThemeTest::saveThemeStoresAJsonStringLiteral()
{
    SharedPref pref(*m_prefs);
    pref.saveTheme(AppTheme::lightTheme);
    // Read back through a second store on the same file: it reached the disk.
    SettingsPreferences reread(m_dir.filePath("prefs.ini"));
    QCOMPARE(reread.string(PrefKey::selectedTheme), QString(R"("AppTheme.lightTheme")"));
    QCOMPARE(pref.theme(), AppTheme::lightTheme);
    // getThemeFromString takes the bare name, without the quotes the stored form carries.
    QCOMPARE(SharedPref::getThemeFromString("AppTheme.darkTheme"), AppTheme::darkTheme);
}

void PreferencesThemeTest::userDataJson()
{
    SharedPref pref(*m_prefs);
    QVERIFY(!pref.getJsonSF());
    pref.addJsonToSF(nlohmann::ordered_json::parse(R"({"Name":"Meyer","IstMieter":true})"));
    QVERIFY((*pref.getJsonSF())["Name"] == "Meyer");
    pref.removeValueSF(PrefKey::userData);
    QVERIFY(!pref.getJsonSF());
    m_prefs->setString(PrefKey::userData, "{broken");
    QVERIFY_THROWS_EXCEPTION(JsonDecodeError, pref.getJsonSF());
    m_prefs->setString(PrefKey::userData, QString(100, '[') + QString(100, ']'));
    QVERIFY_THROWS_EXCEPTION(JsonDecodeError, pref.getJsonSF());
}

void PreferencesThemeTest::themeBlocEmitsOnEveryEvent()
{
    ThemeBloc bloc;
    QVERIFY(bloc.isDark());
    QSignalSpy spy(&bloc, &ThemeBloc::stateChanged);
    bloc.add({AppTheme::darkTheme});
    bloc.add({AppTheme::darkTheme});
    bloc.add({AppTheme::lightTheme});
    // Three events give three signals, the repeated dark one included, so a state equal to the
    // current one is still emitted.
    QCOMPARE(spy.count(), 3);
    QVERIFY(!bloc.isDark());
}

QTEST_GUILESS_MAIN(PreferencesThemeTest)
#include "tst_preferences_theme.moc"
