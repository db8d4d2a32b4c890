/*
 * Checks the two guards put on JSON from outside: BoundedJson::parse refuses text nested deeper
 * than 64 levels, and JsonObjectReader::integer refuses any value that is not a whole JSON number
 * within int. Data rows feed nestingBound and integerField through QFETCH, and each row states
 * whether the input must be accepted. A refused parse shows as a discarded value together with a
 * non-empty error text, while a refused field read shows as a thrown JsonDecodeError. A separate
 * test feeds two million levels to show that refusal happens while parsing, before any deep value
 * exists to copy or print.
 */
#include "json/BoundedJson.h"
#include "json/JsonDecodeError.h"
#include "json/JsonObjectReader.h"

#include <QTest>

// JSON from outside is refused before it can hurt: nesting beyond the bound while parsing, and
// numbers that do not fit the whole-number field they are read into.
class JsonLimitsTest : public QObject
{
    Q_OBJECT
private slots:
    void nestingBound_data();
    void nestingBound();
    void deepNestingIsRefusedWithoutBuildingIt();
    void integerField_data();
    void integerField();
};

namespace {
// Builds levels opening brackets, then inner, then as many closing ones; for example arrays(2,
// "1") gives "[[1]]", two levels deep.
std::string arrays(int levels, const std::string& inner = {})
{
    return std::string(levels, '[') + inner + std::string(levels, ']');
}
} // namespace

void JsonLimitsTest::nestingBound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("scalar") << QByteArray("12") << true;
    // 64 arrays pass and 65 fail, so each bracket counts as one level and 64 is the deepest
    // allowed.
    QTest::newRow("arrays at the bound") << QByteArray::fromStdString(arrays(64)) << true;
    QTest::newRow("arrays one beyond") << QByteArray::fromStdString(arrays(65)) << false;
    std::string objects = "1";
    // Wrapping "1" 64 times in {"a": ... } gives 64 object levels; the next row adds one more
    // wrapper to reach 65.
    for (int i = 0; i < 64; ++i) {
        objects = R"({"a":)" + objects + "}";
    }
    QTest::newRow("objects at the bound") << QByteArray::fromStdString(objects) << true;
    QTest::newRow("objects one beyond")
        << QByteArray::fromStdString(R"({"b":)" + objects + "}") << false;
    // 40 arrays around one object around 30 arrays make 71 levels, so arrays and objects count
    // toward the same bound.
    QTest::newRow("mixed, beyond")
        << QByteArray::fromStdString(arrays(40, R"({"x":)" + arrays(30) + "}")) << false;
    // The 200 brackets lie inside a string literal, so only the 3 real array levels count.
    QTest::newRow("brackets inside strings do not count")
        << QByteArray::fromStdString(arrays(3, "\"" + std::string(200, '[') + "\"")) << true;
    // One outer array around 101 sibling arrays, each 63 deep, is 64 levels on any path; depth is
    // measured per path, not summed over siblings.
    std::string siblings = arrays(63);
    for (int i = 0; i < 100; ++i) {
        siblings += "," + arrays(63);
    }
    QTest::newRow("siblings do not add up")
        << QByteArray::fromStdString("[" + siblings + "]") << true;
    // Truncated and empty text are refused as well, and must also set the error text.
    QTest::newRow("malformed") << QByteArray(R"({"a":)") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void JsonLimitsTest::nestingBound()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    std::string error;
    const auto json = BoundedJson::parse(text.toStdString(), &error);
    // The two signals must agree: a discarded result always comes with an error text, an accepted
    // one with none.
    QCOMPARE(!json.is_discarded(), accepted);
    QCOMPARE(error.empty(), accepted);
    if (accepted) {
        // Copying and printing recurse per level: within the bound they must work.
        const auto copy = json;
        QCOMPARE(QByteArray::fromStdString(copy.dump()).size() > 0, true);
    }
}

void JsonLimitsTest::deepNestingIsRefusedWithoutBuildingIt()
{
    // Deep enough to overflow the stack in a copy or dump() had it been built.
    std::string error;
    // Two million opening brackets must be refused, and the error must name the bound; the text is
    // shown if the check fails.
    const auto json = BoundedJson::parse(arrays(2'000'000), &error);
    QVERIFY(json.is_discarded());
    QVERIFY2(error.find("deeper than 64") != std::string::npos, error.c_str());
}

void JsonLimitsTest::integerField_data()
{
    QTest::addColumn<QByteArray>("value");
    // An invalid QVariant marks a row that must throw; a QString marks null, which must read as no
    // value.
    QTest::addColumn<QVariant>("expected"); // invalid: a decoding error

    QTest::newRow("integer") << QByteArray("12") << QVariant(12);
    QTest::newRow("negative") << QByteArray("-12") << QVariant(-12);
    QTest::newRow("largest int") << QByteArray("2147483647") << QVariant(2147483647);
    // Written as -2147483647 - 1 because 2147483648 does not fit int before the minus is applied.
    QTest::newRow("smallest int") << QByteArray("-2147483648") << QVariant(-2147483647 - 1);
    QTest::newRow("null") << QByteArray("null") << QVariant::fromValue(QString("none"));
    QTest::newRow("beyond int") << QByteArray("2147483648") << QVariant();
    QTest::newRow("below int") << QByteArray("-2147483649") << QVariant();
    // These fit 64-bit unsigned or signed integers yet still fail, since the field is read into
    // int.
    QTest::newRow("largest unsigned") << QByteArray("18446744073709551615") << QVariant();
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616") << QVariant();
    QTest::newRow("smallest 64 bits") << QByteArray("-9223372036854775808") << QVariant();
    QTest::newRow("1e300") << QByteArray("1e300") << QVariant();
    QTest::newRow("-1e300") << QByteArray("-1e300") << QVariant();
    // 12.0 fails although its value is whole: the JSON must carry an integer, not a real.
    QTest::newRow("whole real") << QByteArray("12.0") << QVariant();
    QTest::newRow("fraction") << QByteArray("1.5") << QVariant();
    QTest::newRow("text") << QByteArray("\"12\"") << QVariant();
    QTest::newRow("boolean") << QByteArray("true") << QVariant();
}

void JsonLimitsTest::integerField()
{
    QFETCH(QByteArray, value);
    QFETCH(QVariant, expected);
    // The value becomes the MinVersion member of an object, so the reader meets it as a field.
    const auto json = BoundedJson::parse(("{\"MinVersion\":" + value + "}").toStdString());
    QVERIFY(json.is_object());
    const JsonObjectReader reader(json, "Answer");
    try {
        const std::optional<int> read = reader.integer("MinVersion");
        // Reaching here means the read returned, which fails any row that expected an error.
        QVERIFY2(expected.isValid(), "decoded where an error was due");
        if (expected.typeId() == QMetaType::QString) {
            QCOMPARE(read, std::nullopt);
        } else {
            QCOMPARE(read, std::optional(expected.toInt()));
        }
    } catch (const JsonDecodeError& e) {
        // A caught decode error passes only for rows expecting one; otherwise its message is
        // shown.
        QVERIFY2(!expected.isValid(), e.what());
    }
}

QTEST_GUILESS_MAIN(JsonLimitsTest)
#include "tst_json_limits.moc"
