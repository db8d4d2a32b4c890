// The reading workflow's logic that needs no service: table sorting, value filter, card
// texts, the date field's picker date and choice, the take-over notice flag across restarts.
#include "preferences/PrefKeys.h"
#include "preferences/SettingsPreferences.h"
#include "records/ZaehlerResponse.h"
#include "service/Repository.h"
#include "views/liegenschaften/model/LSListModel.h"
#include "views/wohnungen/model/WohnungListModel.h"
#include "views/zaehler/bloc/ReadingDateField.h"
#include "views/zaehler/bloc/SaveConcerns.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWValueValidator.h"
#include "views/zaehler/model/ReadingFormat.h"
#include "views/zaehler/model/ZaehlerListModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Collects one role's text from column 0 of every row, top to bottom, so a whole sort order or set
// of card texts can be checked with a single QCOMPARE against a QStringList; an empty model gives
// an empty list.
QStringList column(const QAbstractItemModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row) {
        values << model.data(model.index(row, 0), role).toString();
    }
    return values;
}

// Reads a day.month.year text; a text that does not match "dd.MM.yyyy" gives an invalid QDate,
// which is passed on unchanged rather than failing here.
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), "dd.MM.yyyy");
}
} // namespace

// Qt Test runs each private slot as one test; a slot with a _data sibling runs once per row that
// the sibling adds and fetches that row's columns by name with QFETCH.
class ReadingHelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void toPrecision_data();
    void toPrecision();
    void propertySortRule();
    void propertySortBothWays_data();
    void propertySortBothWays();
    void flatSortBothWays_data();
    void flatSortBothWays();
    void valueFilter_data();
    void valueFilter();
    void valueNumber();
    void saveConcerns_data();
    void saveConcerns();
    void meterTexts();
    void pickerInitialDate_data();
    void pickerInitialDate();
    void sameDateChangesNothing();
    void noticeFlagSurvivesRestart();
};

void ReadingHelpersTest::propertySortRule()
{
    // Three rows in the unsorted order B, C, A; nr takes the street's first letter, so number
    // order and street order agree and only the direction shows in the StrasseRole column.
    auto answer = std::make_shared<LSResponse>();
    for (const char* street : {"B-Str", "C-Str", "A-Str"}) {
        LSModel property;
        property.strasse = QString::fromLatin1(street);
        property.nr = QString::fromLatin1(street).left(1);
        answer->ls.push_back(property);
    }
    LSListModel model;
    model.setResponse(answer);
    // Until the first tap, the order received.
    QCOMPARE(column(model, LSListModel::StrasseRole), QStringList({"B-Str", "C-Str", "A-Str"}));
    // Fresh table: first tap on "Adresse" ascending, second descending.
    model.tapHeader(LSListModel::AdresseColumn);
    QCOMPARE(column(model, LSListModel::StrasseRole), QStringList({"A-Str", "B-Str", "C-Str"}));
    QVERIFY(model.sortAscending());
    model.tapHeader(LSListModel::AdresseColumn);
    QCOMPARE(column(model, LSListModel::StrasseRole), QStringList({"C-Str", "B-Str", "A-Str"}));
    QVERIFY(!model.sortAscending());
    // Number column with the flag false: "Adresse" ascending and sets the flag, then
    // descending and clears it.
    model.tapHeader(LSListModel::NrColumn); // ascending, flag true
    model.tapHeader(LSListModel::NrColumn); // descending, flag false
    // After the two Nr taps, Nr is the sort column and the order is descending; this fixes the
    // state that the following Adresse taps start from.
    QCOMPARE(model.sortColumn(), int(LSListModel::NrColumn));
    QVERIFY(!model.sortAscending());
    model.tapHeader(LSListModel::AdresseColumn);
    QCOMPARE(column(model, LSListModel::StrasseRole), QStringList({"A-Str", "B-Str", "C-Str"}));
    QVERIFY(model.sortAscending());
    model.tapHeader(LSListModel::AdresseColumn);
    QCOMPARE(column(model, LSListModel::StrasseRole), QStringList({"C-Str", "B-Str", "A-Str"}));
    QVERIFY(!model.sortAscending());
    // Number column with the flag set: the second tap on "Adresse" is ascending again.
    model.tapHeader(LSListModel::NrColumn); // ascending, flag true
    // Only the order after both Adresse taps is checked here, and it must be A, B, C.
    model.tapHeader(LSListModel::AdresseColumn);
    model.tapHeader(LSListModel::AdresseColumn);
    QCOMPARE(column(model, LSListModel::StrasseRole), QStringList({"A-Str", "B-Str", "C-Str"}));
    // A new answer shows its rows in the order received.
    model.setResponse(answer);
    QCOMPARE(column(model, LSListModel::StrasseRole), QStringList({"B-Str", "C-Str", "A-Str"}));
}

void ReadingHelpersTest::propertySortBothWays_data()
{
    // Each row gives a column and direction for sort() and the nr values expected top to bottom;
    // Nr compares as text (1010, 20, 999), while Adresse follows the streets Am Markt,
    // Bahnhofstr., Zeppelinweg (999, 1010, 20).
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("nrs");
    // Text order: "1010" before "999".
    QTest::newRow("Adresse up") << int(LSListModel::AdresseColumn) << true
                                << QStringList({"999", "1010", "20"});
    QTest::newRow("Adresse down") << int(LSListModel::AdresseColumn) << false
                                  << QStringList({"20", "1010", "999"});
    QTest::newRow("Nr up") << int(LSListModel::NrColumn) << true
                           << QStringList({"1010", "20", "999"});
    QTest::newRow("Nr down") << int(LSListModel::NrColumn) << false
                             << QStringList({"999", "20", "1010"});
}

void ReadingHelpersTest::propertySortBothWays()
{
    QFETCH(int, sortColumn);
    QFETCH(bool, ascending);
    QFETCH(QStringList, nrs);
    // Each number is paired with a street so that number-as-text, street order and plain numeric
    // order (20, 999, 1010) all differ, making each column's sort visible in the NrRole output.
    auto answer = std::make_shared<LSResponse>();
    const std::pair<const char*, const char*> rows[] = {
        {"1010", "Bahnhofstr. 2"}, {"20", "Zeppelinweg 1"}, {"999", "Am Markt 5"}};
    for (const auto& [nr, street] : rows) {
        LSModel property;
        property.nr = QString::fromLatin1(nr);
        property.strasse = QString::fromLatin1(street);
        answer->ls.push_back(property);
    }
    LSListModel model;
    model.setResponse(answer);
    // Calls sort() directly with column and direction, not the header-tap rule, so each row tests
    // one fixed direction.
    model.sort(sortColumn, ascending);
    QCOMPARE(column(model, LSListModel::NrRole), nrs);
}

// Flat numbers are ints, so the Nr rows expect numeric order (2 before 10), unlike the property
// table's numbers, which compare as text.
void ReadingHelpersTest::flatSortBothWays_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("nrs");
    QTest::newRow("Nr up (2 before 10)")
        << int(WohnungListModel::NrColumn) << true << QStringList({"1", "2", "10"});
    QTest::newRow("Nr down") << int(WohnungListModel::NrColumn) << false
                             << QStringList({"10", "2", "1"});
    // Lage compares as text: "EG links" < "OG links" < "OG rechts", giving flats 10, 1, 2.
    QTest::newRow("Lage up") << int(WohnungListModel::LageColumn) << true
                             << QStringList({"10", "1", "2"});
    QTest::newRow("Lage down") << int(WohnungListModel::LageColumn) << false
                               << QStringList({"2", "1", "10"});
    // No current user sorts as "".
    QTest::newRow("Nutzer up") << int(WohnungListModel::NutzerColumn) << true
                               << QStringList({"1", "2", "10"});
    QTest::newRow("Nutzer down") << int(WohnungListModel::NutzerColumn) << false
                                 << QStringList({"10", "2", "1"});
}

void ReadingHelpersTest::flatSortBothWays()
{
    QFETCH(int, sortColumn);
    QFETCH(bool, ascending);
    QFETCH(QStringList, nrs);
    auto answer = std::make_shared<WohnungResponse>();
    // The third flat has no user; its nullptr leaves flat.nutzer unset, which is the case the
    // Nutzer rows and the "Null" check below rely on.
    const std::tuple<int, const char*, const char*> rows[] = {
        {10, "EG links", "Schmidt"}, {2, "OG rechts", "Meier"}, {1, "OG links", nullptr}};
    for (const auto& [nr, lage, nutzer] : rows) {
        WohnungModel flat;
        flat.nr = nr;
        flat.lage = QString::fromLatin1(lage);
        if (nutzer) {
            flat.nutzer = QString::fromLatin1(nutzer);
        }
        answer->wohnung.push_back(flat);
    }
    WohnungListModel model;
    model.setResponse(answer);
    model.sort(sortColumn, ascending);
    // The NrTextRole values are compared as strings, so the int numbers come out as the texts
    // listed in the data rows.
    QCOMPARE(column(model, WohnungListModel::NrTextRole), nrs);
    // The absent user reads "Null".
    QVERIFY(column(model, WohnungListModel::NutzerTextRole).contains("Null"));
}

void ReadingHelpersTest::valueFilter_data()
{
    // kept: what the field holds after the whole text arrived at once (typed into an empty
    // field or pasted); refused: the edit is rejected and the field keeps what it had.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("refused");
    // Accepted rows show the text cut at the first character that cannot continue a number ("12a"
    // keeps "12", ",5" and "-1" keep nothing) and decimals cut after three; every refused row
    // holds a second separator.
    const struct
    {
        const char* name;
        const char* typed;
        const char* kept;
        bool refused;
    } cases[] = {
        {"three decimals at most", "12,3456", "12,345", false},
        {"point reads as comma", "12.5", "12,5", false},
        {"point, three decimals at most", "12.3456", "12,345", false},
        {"point not yet followed", "12.", "12,", false},
        {"comma not yet followed", "12,", "12,", false},
        {"letter cut", "12a", "12", false},
        {"letter first", "a", "", false},
        {"leading comma", ",5", "", false},
        {"minus", "-1", "", false},
        {"second comma", "1,2,3", "", true},
        {"thousands point, decimal comma", "1.234,5", "", true},
        {"thousands comma, decimal point", "1,234.5", "", true},
        {"two points", "1.234.567", "", true},
    };
    // Each case becomes a data row named by its description.
    for (const auto& c : cases) {
        QTest::newRow(c.name) << QString::fromUtf8(c.typed) << QString::fromUtf8(c.kept)
                              << c.refused;
    }
}

// The same rule is checked through three entry points that must agree: filtered() has no value
// exactly for refused text, filter() gives the kept text (empty when refused), and validate()
// answers as a QValidator would for an input field.
void ReadingHelpersTest::valueFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, refused);
    QCOMPARE(ZWValueValidator::filtered(typed).has_value(), !refused);
    QCOMPARE(ZWValueValidator::filter(typed), kept);
    ZWValueValidator validator;
    // The spy counts refused signals: a refused edit must emit exactly once, an accepted one
    // never.
    QSignalSpy refusals(&validator, &ZWValueValidator::refused);
    QString text = typed;
    // The cursor sits at the end, as after typing or pasting the whole text; validate may rewrite
    // both text and position, and the position must stay within the new, possibly shorter, text.
    int position = int(typed.size());
    // Trimmed input still reads Acceptable, not Intermediate: validate rewrites the text in place
    // instead of rejecting it.
    QCOMPARE(validator.validate(text, position),
             refused ? QValidator::Invalid : QValidator::Acceptable);
    QCOMPARE(refusals.size(), refused ? 1 : 0);
    if (!refused) {
        QCOMPARE(text, kept);
        QVERIFY(position <= text.size());
    }
}

void ReadingHelpersTest::valueNumber()
{
    // A comma is the decimal separator; a trailing comma reads as ".0", and an empty text gives no
    // number at all.
    QCOMPARE(ZWValueValidator::toNumber("12,5"), std::optional<double>(12.5));
    QCOMPARE(ZWValueValidator::toNumber("12,"), std::optional<double>(12.0));
    QCOMPARE(ZWValueValidator::toNumber("12,345"), std::optional<double>(12.345));
    QCOMPARE(ZWValueValidator::toNumber("7"), std::optional<double>(7.0));
    QVERIFY(!ZWValueValidator::toNumber(""));
}

void ReadingHelpersTest::saveConcerns_data()
{
    // Readings as the service lists them (newest first), the date and value pressed, and the
    // questions asked in order.
    using Kinds = QStringList;
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("value");
    QTest::addColumn<Kinds>("asked");
    // Three year-end readings rising 40 a year, about 0.11 a day; the rows below measure against
    // this rate.
    const QStringList yearly{"31.12.2025=130", "31.12.2024=90", "31.12.2023=50"};
    // 168 on 16.12.2026 is 38 above 130, close to the yearly rate, so nothing is asked.
    QTest::newRow("normal") << yearly << "16.12.2026" << 168.0 << Kinds{};
    QTest::newRow("lower than the newest earlier")
        << yearly << "16.12.2026" << 120.0 << Kinds{"lower"};
    // Ten days after 31.12.2025, ten times about 0.11 a day is about 11; 142 (+12) is above that
    // and asks, 140 (+10) below does not.
    QTest::newRow("ten times the usual per day")
        << yearly << "10.01.2026" << 142.0 << Kinds{"unusual"};
    QTest::newRow("just under ten times") << yearly << "10.01.2026" << 140.0 << Kinds{};
    // With only two earlier readings no usual rate is formed, so even 500 asks nothing.
    QTest::newRow("too few earlier for a usual")
        << QStringList{"31.12.2025=130", "31.12.2024=90"} << "10.01.2026" << 500.0 << Kinds{};
    // On 01.06.2025 the comparison is with 90 from 31.12.2024, not with the newer 130, so 95
    // passes and 80 is lower.
    QTest::newRow("compared with the reading before the date, not the newest")
        << yearly << "01.06.2025" << 95.0 << Kinds{};
    QTest::newRow("lower than one before the date")
        << yearly << "01.06.2025" << 80.0 << Kinds{"lower"};
    // 31.12.2025 already holds 130, so the same-date question comes first, then the lower one for
    // 80.
    QTest::newRow("date has a value, and lower")
        << yearly << "31.12.2025" << 80.0 << Kinds{"same date", "lower"};
    // Equal readings give zero consumption, so no usual rate exists and no unusual question
    // follows.
    QTest::newRow("no usual without consumption")
        << QStringList{"31.12.2025=10", "31.12.2024=10", "31.12.2023=10"} << "10.01.2026" << 11.0
        << Kinds{};
    // The -1 on the pressed date and the undated 500 are ignored, so there is no same-date
    // question and 140 is compared only with 130.
    QTest::newRow("deletions and undated rows left out")
        << QStringList{"16.12.2026=-1", "=500", "31.12.2025=130"} << "16.12.2026" << 140.0
        << Kinds{};
    // No earlier readings: a first value raises no question.
    QTest::newRow("first reading") << QStringList{} << "16.12.2026" << 1.0 << Kinds{};
}

void ReadingHelpersTest::saveConcerns()
{
    QFETCH(QStringList, readings);
    QFETCH(QString, date);
    QFETCH(double, value);
    QFETCH(QStringList, asked);
    std::vector<ZaehlerWertModel> list;
    for (const QString& reading : readings) {
        // section('=', 0, 0) takes the text before the first '=', so "=500" gives an empty day and
        // becomes an undated reading.
        const QString day = reading.section('=', 0, 0);
        list.push_back({day.isEmpty() ? std::nullopt : std::optional(day),
                        reading.section('=', 1).toDouble()});
    }
    // Kinds map to short words so the asked order compares as strings; a kind not in the map would
    // give an empty name and fail the comparison.
    const QMap<SaveConcern::Kind, QString> names{
        {SaveConcern::Kind::SameDate, "same date"},
        {SaveConcern::Kind::Lower, "lower"},
        {SaveConcern::Kind::UnusualConsumption, "unusual"}};
    QStringList kinds;
    // forSave returns the concerns in the order they are asked; each must also carry a non-empty
    // text.
    for (const auto& concern : SaveConcerns::forSave(list, d(qPrintable(date)), value)) {
        kinds << names.value(concern.kind);
        QVERIFY(!concern.text.isEmpty());
    }
    QCOMPARE(kinds, asked);
}

void ReadingHelpersTest::meterTexts()
{
    // Without the flag, values show three decimals with a comma, at least one decimal (12.0 gives
    // "12,0") and half rounded up (0.0005 gives "0,001"); with it, all of 1234.56789 is shown.
    QCOMPARE(ReadingFormat::meterValueText(1234.56789, false), QString("1234,568"));
    QCOMPARE(ReadingFormat::meterValueText(1234.56789, true), QString("1234,56789"));
    QCOMPARE(ReadingFormat::meterValueText(12.0, false), QString("12,0"));
    QCOMPARE(ReadingFormat::meterValueText(0.0005, false), QString("0,001"));

    auto meters = std::make_shared<ZaehlerResponse>();
    // Only an empty room and a neu value are set; the card shows "---" for the empty room and
    // number and "Null" for the unset date.
    ZaehlerModel meter;
    meter.raum = "";
    meter.neu = 1234.56789;
    meters->zaehler = {meter};
    ZaehlerListModel model;
    model.setMeters(meters, &meters->zaehler);
    const MeterRow card = model.rowAt(0);
    QCOMPARE(card.raumText, QString("---"));
    QCOMPARE(card.datumText, QString("Null"));
    QCOMPARE(card.nrText, QString("---"));
    QCOMPARE(card.wertLabel, QString("Wert"));
    QCOMPARE(card.wertText, QString("1234,568"));
    // setPropertyMeters(true) changes the same row's label to "Neu" and shows the value unrounded.
    model.setPropertyMeters(true);
    QCOMPARE(model.rowAt(0).wertLabel, QString("Neu"));
    QCOMPARE(model.rowAt(0).wertText, QString("1234,56789"));
}

void ReadingHelpersTest::pickerInitialDate_data()
{
    // Between Von 10.01.2025 and Bis 20.03.2025 the selected date is kept, edges included; outside
    // on either side the picker opens at Bis, so 09.01.2025 gives 20.03.2025.
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QDate>("initial");
    QTest::newRow("before Von") << d("09.01.2025") << d("20.03.2025");
    QTest::newRow("after Bis") << d("21.03.2025") << d("20.03.2025");
    QTest::newRow("at Von") << d("10.01.2025") << d("10.01.2025");
    QTest::newRow("at Bis") << d("20.03.2025") << d("20.03.2025");
    QTest::newRow("inside") << d("14.02.2025") << d("14.02.2025");
    // Across the daylight-saving change of 30.03.2025.
    QTest::newRow("inside, DST") << d("30.03.2025") << d("30.03.2025");
}

void ReadingHelpersTest::pickerInitialDate()
{
    QFETCH(QDate, selected);
    QFETCH(QDate, initial);
    // Only the DST row moves Bis to 31.03.2025, so 30.03.2025 lies inside and the day comparison
    // is checked across the clock change.
    const bool dst = QByteArray(QTest::currentDataTag()).contains("DST");
    const QDate von = d("10.01.2025");
    const QDate bis = dst ? d("31.03.2025") : d("20.03.2025");
    QCOMPARE(ReadingDateField::pickerInitialDate(selected, von, bis), initial);
}

void ReadingHelpersTest::sameDateChangesNothing()
{
    QTemporaryDir dir;
    SettingsPreferences prefs(dir.filePath("prefs.ini"));
    TapCubit tap;
    tap.sendData("05.03.2025");
    // The date field takes its selected date from TapCubit, not from the "01.01.2025" passed in.
    ReadingDateField field([] { return nullptr; }, prefs, &tap, "01.01.2025");
    QCOMPARE(field.selectedText(), QString("05.03.2025")); // follows TapCubit
    // The spies are attached after construction, so only signals caused by choose() are counted.
    QSignalSpy taps(&tap, &TapCubit::stateChanged);
    QSignalSpy reported(&field, &ReadingDateField::dateReported);
    QVERIFY(!field.choose(d("05.03.2025")));
    QCOMPARE(taps.count(), 0);
    QCOMPARE(reported.count(), 0);
    // An invalid QDate is refused just like an unchanged one.
    QVERIFY(!field.choose(QDate()));
    QVERIFY(field.choose(d("07.03.2025")));
    QCOMPARE(tap.date(), QString("07.03.2025"));
    QCOMPARE(field.text(), QString("07.03.2025"));
    // The report may come more than once; the last one must carry the new date as dd.MM.yyyy text.
    QVERIFY(reported.count() >= 1);
    QCOMPARE(reported.last().at(0).toString(), QString("07.03.2025"));
}

void ReadingHelpersTest::noticeFlagSurvivesRestart()
{
    // The inner scope ends the first preferences object and dialog before a second pair opens the
    // same file, as a restart would.
    QTemporaryDir dir;
    {
        SettingsPreferences prefs(dir.filePath("prefs.ini"));
        ZWDialogCubit dialog(prefs);
        QVERIFY(!dialog.state()); // missing preference: false
        // Updating with no value leaves the flag false; only setSkipNotice(true) sets it.
        dialog.updateZWDialogState(std::nullopt);
        QVERIFY(!dialog.state());
        dialog.setSkipNotice(true);
        QVERIFY(dialog.state());
    }
    SettingsPreferences restarted(dir.filePath("prefs.ini"));
    ZWDialogCubit dialog(restarted);
    QVERIFY(dialog.state());
}

void ReadingHelpersTest::toPrecision_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // toPrecision rounds half away from zero: 0.0005 gives 0.001 and -1.2345 gives -1.235.
    QTest::newRow("rounds down") << 1.23456 << 1.235;
    QTest::newRow("half up") << 0.0005 << 0.001;
    QTest::newRow("negative half away from zero") << -1.2345 << -1.235;
    QTest::newRow("whole") << 12.0 << 12.0;
    QTest::newRow("meter reading") << 1234.56789 << 1234.568;
}

void ReadingHelpersTest::toPrecision()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    // QCOMPARE on doubles compares fuzzily, so 1234.568 matches the nearest double the rounding
    // gives.
    QCOMPARE(ReadingFormat::toPrecision(value, 3), expected);
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(ReadingHelpersTest)
#include "tst_reading_helpers.moc"
