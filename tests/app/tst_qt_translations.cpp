// Qt's own texts in German: found in Qt's translation folder, whatever the system's locale.
#include "app/QtTranslationLoader.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Looks up "Cancel" through the installed translators; the text stays English when none of them
// translates it.
QString cancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}
} // namespace

// Checks that Qt's catalogues load for German, that catalogues which fail to load are reported,
// and that texts turn English again once the owning object is gone.
class QtTranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void germanOnAnEnglishSystem();
    void everyCatalogueInGerman_data();
    void everyCatalogueInGerman();
    void missingCataloguesStayEnglish_data();
    void missingCataloguesStayEnglish();
};

// The start-up call: the ctest entry runs this under LANG=en_US.UTF-8.
void QtTranslationsTest::germanOnAnEnglishSystem()
{
    // Without an English system locale, a German result could come from the system rather than
    // from the loader.
    QCOMPARE(QLocale::system().language(), QLocale::English);
    QCOMPARE(cancelText(), QString("Cancel"));
    {
        // The translators are tied to this object, and its destruction at the end of the block
        // must restore English, as the final check asserts.
        QObject application;
        QtTranslationLoader::installGerman(application);
        QCOMPARE(cancelText(), QString("Abbrechen"));
        // A real widget's standard button must show the translated text too, not only a direct
        // translate() call.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Abbrechen"));
    }
    QCOMPARE(cancelText(), QString("Cancel"));
}

void QtTranslationsTest::everyCatalogueInGerman_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("german");
    // Each row takes one text from the catalogue that its row name gives.
    QTest::newRow("qtbase: standard button") << "QPlatformTheme"
                                             << "Save"
                                             << "Speichern";
    QTest::newRow("qtbase: field menu") << "QWidgetTextControl"
                                        << "&Copy"
                                        << "&Kopieren";
    QTest::newRow("qtwebengine: page menu") << "RenderViewContextMenuQt"
                                            << "Reload"
                                            << "Neu laden";
}

void QtTranslationsTest::everyCatalogueInGerman()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QObject owner;
    // install returns the catalogues it could not load, so an empty list means all of them were
    // found.
    const QStringList missing =
        QtTranslationLoader::install(QLocale(QLocale::German, QLocale::Germany),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath), owner);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    // QTEST compares the lookup with the row's "german" column.
    QTEST(QCoreApplication::translate(qPrintable(context), qPrintable(source)), "german");
}

void QtTranslationsTest::missingCataloguesStayEnglish_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("emptyFolder");
    // An empty folder offers no catalogue for any locale.
    QTest::newRow("folder without translations")
        << QLocale(QLocale::German, QLocale::Germany) << true;
    // Swahili is a locale for which the translations folder holds no catalogues.
    QTest::newRow("language Qt has no texts for") << QLocale(QLocale::Swahili) << false;
}

void QtTranslationsTest::missingCataloguesStayEnglish()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, emptyFolder);
    QTemporaryDir empty;
    QObject owner;
    const QStringList missing = QtTranslationLoader::install(
        locale, emptyFolder ? empty.path() : QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        owner);
    // Every catalogue is reported missing, in the order of QtTranslationLoader::catalogues.
    QCOMPARE(missing, QtTranslationLoader::catalogues);
    // Nothing was installed, so Qt's texts stay English.
    QCOMPARE(cancelText(), QString("Cancel"));
}

QTEST_MAIN(QtTranslationsTest)
#include "tst_qt_translations.moc"
