/*
 * Checks the box protocol's pure helpers with Qt Test data-driven slots: each _data slot fills a
 * table of rows, and the matching slot fetches one row at a time and compares. Requests are Base64
 * text behind an eight-character header, cut into chunks. Answers come back as reads fed to an
 * AnswerAssembler until a zero byte ends them. handleAnswer parses a finished answer into a
 * BoxModuleState, and the tests check that a refused answer leaves the state's lists as they were
 * and that installed meters are merged with scanned ones. The white-list and leading-zero helpers
 * are checked on their own.
 */
#include "box/AnswerAssembler.h"
#include "box/AnswerHandling.h"
#include "box/BoxConstants.h"
#include "box/CountAnswer.h"
#include "box/MeterLists.h"
#include "box/MeterNumber.h"
#include "box/RequestFrame.h"

#include <QTest>

// The protocol's pure parts: the request frame, the assembly of an answer from reads, the
// count answer, the answer handling per command and the list helpers.
class BoxProtocolPartsTest : public QObject
{
    Q_OBJECT
private slots:
    void base64OfInput_data();
    void base64OfInput();
    void chunksOfRequest_data();
    void chunksOfRequest();
    void answerAssembly_data();
    void answerAssembly();
    void countAnswer_data();
    void countAnswer();
    void failedAnswerKeepsList();
    void damagedAnswerKeepsLists_data();
    void damagedAnswerKeepsLists();
    void emptyInstallationAnswerStillMerges();
    void mergeKeepsScanEntriesNotInstalled();
    void whiteList();
    void leadingZeros_data();
    void leadingZeros();
};

void BoxProtocolPartsTest::base64OfInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("encoded");
    // RFC 4648, section 10.
    QTest::newRow("empty") << ""
                           << "";
    // One to six input bytes cover each padding case: one leftover byte gives two '=', two
    // leftover bytes give one, and a full group of three gives none.
    QTest::newRow("f") << "f"
                       << "Zg==";
    QTest::newRow("fo") << "fo"
                        << "Zm8=";
    QTest::newRow("foo") << "foo"
                         << "Zm9v";
    QTest::newRow("foob") << "foob"
                          << "Zm9vYg==";
    QTest::newRow("fooba") << "fooba"
                           << "Zm9vYmE=";
    QTest::newRow("foobar") << "foobar"
                            << "Zm9vYmFy";
    // The input is encoded as UTF-8 before Base64, so the single character 'ü' is two bytes and
    // ends with one '='.
    QTest::newRow("UTF-8 bytes") << "ü"
                                 << "w7w=";
}

void BoxProtocolPartsTest::base64OfInput()
{
    QFETCH(QString, input);
    QFETCH(QString, encoded);
    // inputFormatieren is the Base64 step alone; requestChunks puts the header in front of the
    // same text.
    QCOMPARE(inputFormatieren(input), encoded);
    // The header's eight characters leave the input's Base64 intact behind them.
    QCOMPARE(requestChunks(BoxCommand::zaehlerLoesen, input).join(QString()),
             QStringLiteral("GQAAABkA") + encoded);
}

void BoxProtocolPartsTest::chunksOfRequest_data()
{
    QTest::addColumn<int>("inputBytes");
    QTest::addColumn<QList<int>>("chunkLengths");
    // The request text is 8 header characters plus 4 per 3 input bytes.
    QTest::newRow("no input") << 0 << QList<int>{8};
    // 174 bytes are 58 groups of three, giving 232 characters; with the 8-character header that is
    // 240, exactly one chunk.
    QTest::newRow("exactly one chunk") << 174 << QList<int>{240};
    // 175 bytes round up to 59 Base64 groups, so one padded group pushes 4 characters into a
    // second chunk.
    QTest::newRow("244 characters") << 175 << QList<int>{240, 4}; // 8 + 236
    // 354 bytes give 472 characters, or 480 with the header: two full chunks and no empty third
    // one.
    QTest::newRow("two full chunks") << 354 << QList<int>{240, 240};
}

void BoxProtocolPartsTest::chunksOfRequest()
{
    QFETCH(int, inputBytes);
    QFETCH(QList<int>, chunkLengths);
    // Each input character is '1', one byte in UTF-8, so inputBytes is also the input's length.
    const QStringList chunks =
        requestChunks(BoxCommand::zaehlerlistSetzen, QString(inputBytes, QLatin1Char('1')));
    QList<int> lengths;
    for (const QString& chunk : chunks) {
        lengths.append(static_cast<int>(chunk.size()));
    }
    QCOMPARE(lengths, chunkLengths);
    // splitStringByLength cuts at BoxLink::maxMTU, so 241 characters leave a single 'x' in a
    // second piece, matching the 240-character chunks above.
    QCOMPARE(splitStringByLength(QString(241, QLatin1Char('x')), BoxLink::maxMTU).size(), 2);
    QCOMPARE(splitStringByLength(QString(241, QLatin1Char('x')), BoxLink::maxMTU).last(),
             QStringLiteral("x"));
}

void BoxProtocolPartsTest::answerAssembly_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QString>("answer"); // after the last read
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("fails");

    // A '#' read is an end mark that does not finish the answer on its own; a single zero byte
    // finishes it.
    const QByteArray hash("#"), end(1, '\0');
    const QByteArray a = QByteArray("[{\"S\":").toBase64(), b = QByteArray("\"1\"}]").toBase64();
    // The end marks carry no text, the two chunks decode to the JSON, and the zero byte closes the
    // answer, which then has one blank after the text.
    QTest::newRow("end marks, two chunks, end")
        << QList{hash, hash, a, b, end} << "[{\"S\":\"1\"}] " << true << false;
    // Completion appends one blank to the decoded text, so an answer with no text reads as a
    // single blank.
    QTest::newRow("end byte only") << QList{end} << " " << true << false;
    QTest::newRow("end mark only, still open") << QList{hash} << "" << false << false;
    // A chunk that decodes to a blank is text, not the end byte, so the answer stays open, and
    // answer() stays empty until completion.
    QTest::newRow("chunk of a single blank does not end")
        << QList{QByteArray(" ").toBase64(), QByteArray("x").toBase64()} << "" << false << false;
    QTest::newRow("multi-byte character")
        << QList{QByteArray("Küche").toBase64(), end} << "Küche " << true << false;
    // The box cuts by bytes; the text is decoded once, when the answer is complete.
    QTest::newRow("character split across two reads") << QList{QByteArray("K\xC3").toBase64(),
                                                               QByteArray("\xBC"
                                                                          "che")
                                                                   .toBase64(),
                                                               end}
                                                      << "Küche " << true << false;
    // A read that is neither a marker nor Base64 fails at once.
    QTest::newRow("not Base64") << QList{QByteArray("Zm9v!!==")} << "" << false << true;
    // Base64 must be padded to a multiple of four characters; 'Zm8' has three and fails.
    QTest::newRow("Base64 without padding") << QList{QByteArray("Zm8")} << "" << false << true;
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it, so the decode at
    // completion fails.
    QTest::newRow("not UTF-8") << QList{QByteArray("\xC3\x28").toBase64(), end} << "" << false
                               << true;
    // The end byte arrives while the last character still lacks its second byte, so the final
    // decode fails.
    QTest::newRow("answer ends inside a character")
        << QList{QByteArray("K\xC3").toBase64(), end} << "" << false << true;
    // Two marks in one read are refused, unlike two marks in separate reads in the first row.
    QTest::newRow("two end marks in one value") << QList{QByteArray("##")} << "" << false << true;
    // The limit is on the answer's bytes, wherever its chunks cut it.
    const QByteArray half(BoxLink::maxAnswerBytes / 2, 'x');
    // The two halves make exactly maxAnswerBytes decoded bytes, which is still allowed.
    QTest::newRow("at the answer limit") << QList{half.toBase64(), half.toBase64(), end}
                                         << QString::fromLatin1(half + half + ' ') << true << false;
    // One more decoded byte after the two halves is refused, though no single read is large.
    QTest::newRow("one byte past the answer limit")
        << QList{half.toBase64(), half.toBase64(), QByteArray("x").toBase64(), end} << "" << false
        << true;
}

void BoxProtocolPartsTest::answerAssembly()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QString, answer);
    QFETCH(bool, complete);
    QFETCH(bool, fails);
    // The limit is passed in, so the rows can reach it exactly.
    AnswerAssembler assembler(BoxLink::maxAnswerBytes);
    QString error;
    for (const QByteArray& read : reads) {
        error = assembler.feed(read);
        // Feeding stops at the first error; answer and completion are then not checked.
        if (!error.isEmpty()) {
            break;
        }
    }
    QCOMPARE(!error.isEmpty(), fails);
    if (!fails) {
        QCOMPARE(assembler.answer(), answer);
        QCOMPARE(assembler.isComplete(), complete);
    }
}

void BoxProtocolPartsTest::countAnswer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("count"); // empty: fails

    // A count is one byte sent as Base64 and returned as decimal text: the Base64 of byte 12 gives
    // "12".
    QTest::newRow("12") << QByteArray(1, 12).toBase64() << "12";
    QTest::newRow("255") << QByteArray(1, '\xff').toBase64() << "255";
    // A count of two bytes does not fit the one the box counts in; its first byte is not it.
    QTest::newRow("two bytes") << QByteArray("\x07\x09").toBase64() << "";
    // A '#', byte 1 or byte 0 sent without Base64 is taken as no count and gives "-1", still as a
    // success.
    QTest::newRow("end mark") << QByteArray("#") << "-1";
    QTest::newRow("byte 1") << QByteArray(1, '\x01') << "-1";
    QTest::newRow("byte 0") << QByteArray(1, '\0') << "-1";
    // These three fail: '@' is no Base64 character, nothing was read, and byte 0xFF alone is not
    // valid UTF-8.
    QTest::newRow("not Base64") << QByteArray("1@") << "";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("not UTF-8") << QByteArray("\xff") << "";
}

void BoxProtocolPartsTest::countAnswer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, count);
    // Result holds a value only when ok() is true, so the value is read only then.
    const Result<QString> result = singleBLECallResult(bytes);
    QCOMPARE(result.ok(), !count.isEmpty());
    if (result.ok()) {
        QCOMPARE(*result.value, count);
    }
}

void BoxProtocolPartsTest::failedAnswerKeepsList()
{
    BoxModuleState state;
    // This first answer is accepted and sets the scan list.
    QVERIFY(handleAnswer(state, BoxCommand::scanlist, R"([{"S":"40000001","T":"01"}] )").isEmpty());
    const SharedZaehlerBoxList before = state.scanZaehlerBoxList;
    // An integer W is refused by the record decode, so the answer fails and the list pointer must
    // still be the one taken before.
    QVERIFY(!handleAnswer(state, BoxCommand::scanlist, R"([{"S":"40000002","W":1}] )").isEmpty());
    QCOMPARE(state.scanZaehlerBoxList, before);
    // An empty array is refused here, and no manufacturer list is created.
    QVERIFY(!handleAnswer(state, BoxCommand::scanStatusHersteller, "[] ").isEmpty());
    QVERIFY(!state.statusHerstellerList);
}

void BoxProtocolPartsTest::damagedAnswerKeepsLists_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("answer");
    // Each row names the command whose handler gets the damaged answer.
    const int scan = BoxCommand::scanlist, installed = BoxCommand::zaehlerlistLang,
              types = BoxCommand::statusZaehler, makers = BoxCommand::statusHersteller;
    // Still JSON, but cut or damaged on the way: meter numbers not of the box's shape.
    QTest::newRow("number cut") << installed << R"([{"S":"4010000"}] )";
    // One digit too many fails just as one too few does.
    QTest::newRow("number too long") << installed << R"([{"S":"401000001"}] )";
    QTest::newRow("letter in number") << scan << R"([{"S":"4010000O"}] )";
    QTest::newRow("several numbers in one") << installed << R"([{"S":"11,22,33"}] )";
    // A record without S has no meter number at all.
    QTest::newRow("no number") << scan << R"([{"T":"01"}] )";
    // JSON cut off in the middle of a text does not parse.
    QTest::newRow("list cut") << installed << R"([{"S":"40100000"},{"S":"4010)";
    // Counts that do not fit: they would show as a negative or wrapped total.
    QTest::newRow("negative count") << types << R"([{"T":"01","N":-1}] )";
    // 2147483648 is one past the largest 32-bit signed value and is refused even as a single
    // count.
    QTest::newRow("count past 2^31 - 1") << types << R"([{"T":"01","N":2147483648}] )";
    // Each count fits alone, but 2147483647 + 1 overflows the total.
    QTest::newRow("types adding up past 2^31 - 1")
        << types << R"([{"T":"01","N":2147483647},{"T":"02","N":1}] )";
    // The first value is the largest 64-bit signed integer; adding 1 overflows.
    QTest::newRow("manufacturers adding up past 2^31 - 1")
        << makers << R"({"Qundis":9223372036854775807,"Techem":1} )";
    // '@@@' and the empty name fold into one row, so their counts add: 2147483647 + 1 passes the
    // limit.
    QTest::newRow("unknown manufacturers adding up past 2^31 - 1")
        << makers << R"({"@@@":2147483647,"":1} )";
}

void BoxProtocolPartsTest::damagedAnswerKeepsLists()
{
    QFETCH(int, command);
    QFETCH(QString, answer);
    BoxModuleState state;
    // All four lists are filled first, so the check can see that none of them changes.
    QVERIFY(handleAnswer(state, BoxCommand::scanlist, R"([{"S":"40100000"}] )").isEmpty());
    QVERIFY(handleAnswer(state, BoxCommand::zaehlerlistLang, R"([{"S":"00000001"}] )").isEmpty());
    // 2147483647 is accepted here, so the limit on a count includes it.
    QVERIFY(handleAnswer(state, BoxCommand::statusZaehler, R"([{"T":"01","N":2147483647}] )")
                .isEmpty());
    QVERIFY(handleAnswer(state, BoxCommand::statusHersteller, R"({"Qundis":3} )").isEmpty());
    const BoxModuleState before = state;

    QVERIFY(!handleAnswer(state, static_cast<quint8>(command), answer).isEmpty());
    QCOMPARE(state.scanZaehlerBoxList, before.scanZaehlerBoxList);
    QCOMPARE(state.zaehlerListeLangBoxList, before.zaehlerListeLangBoxList);
    // The status lists are checked by content: one type row with 2147483647 and one manufacturer
    // row with 3, as the good answers left them.
    QCOMPARE(state.statusZaehlerList->size(), 1);
    QCOMPARE(state.statusZaehlerList->first().anzahl, qint64(2147483647));
    QCOMPARE(state.statusHerstellerList->first().anzahl, qint64(3));
}

void BoxProtocolPartsTest::emptyInstallationAnswerStillMerges()
{
    BoxModuleState state;
    // The scan holds two meters, and the installed list holds one of them.
    handleAnswer(state, BoxCommand::scanlist, R"([{"S":"40000001"},{"S":"40000002"}] )");
    handleAnswer(state, BoxCommand::zaehlerlistLang, R"([{"S":"40000002"}] )");
    // A later answer of only the end byte parses nothing, yet the merge runs again.
    state.combinedZaehlerBoxList.reset();
    QVERIFY(handleAnswer(state, BoxCommand::zaehlerlistLang, " ").isEmpty());
    // The pointer was reset above, so only a new merge can have set it.
    QVERIFY(state.combinedZaehlerBoxList);
    // The two meters of the earlier answers are both still in the merged list.
    QCOMPARE(state.combinedZaehlerBoxList->size(), 2u);
}

void BoxProtocolPartsTest::mergeKeepsScanEntriesNotInstalled()
{
    BoxModuleState state;
    handleAnswer(state, BoxCommand::scanlist,
                 R"([{"S":"11100000"},{"S":"22200000"},{"S":"33300000"}] )");
    const SharedZaehlerBoxList scan = state.scanZaehlerBoxList;
    // The installed answer lists the meters in a different order than the scan, so the merged
    // list's order shows which one it follows.
    handleAnswer(state, BoxCommand::zaehlerlistLang, R"([{"S":"33300000"},{"S":"11100000"}] )");

    // The scan list object itself lost the installed entries.
    QCOMPARE(state.scanZaehlerBoxList, scan);
    // Of the three scanned meters two are installed, which leaves one in the scan list.
    QCOMPARE(scan->size(), 1u);
    QCOMPARE(scan->front()->nr, QStringLiteral("22200000"));
    // A meter that is scanned but not installed keeps saved false; the installed ones below are
    // marked saved.
    QVERIFY(!scan->front()->saved);

    const ZaehlerBoxList& combined = *state.combinedZaehlerBoxList;
    QCOMPARE(combined.size(), 3u);
    // These are pointer comparisons: the merged list holds the same meter objects as the two
    // lists, scan entries first, then installed ones in answer order.
    QCOMPARE(combined[0], scan->front());
    QCOMPARE(combined[1], state.zaehlerListeLangBoxList->at(0));
    QCOMPARE(combined[2], state.zaehlerListeLangBoxList->at(1));
    QVERIFY(combined[1]->saved && combined[2]->saved);
}

void BoxProtocolPartsTest::whiteList()
{
    // Builds a shared meter with just a number and the saved flag set.
    auto meter = [](const char* nr, bool saved) {
        auto m = std::make_shared<ZaehlerBoxModel>();
        m->nr = QString::fromLatin1(nr);
        m->saved = saved;
        return m;
    };
    // Only saved meters are joined, in list order, with commas between them and none at the end.
    QCOMPARE(addWhiteList({meter("111", true), meter("222", false), meter("333", true)}),
             QStringLiteral("111,333"));
    // No saved meter, like no meter at all, gives an empty string.
    QCOMPARE(addWhiteList({meter("222", false)}), QString());
    QCOMPARE(addWhiteList({}), QString());
}

void BoxProtocolPartsTest::leadingZeros_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("number");
    // Letters are dropped and the zeros in front stripped: 'A0012345B' keeps '0012345', which
    // becomes '12345'.
    QTest::newRow("letters and zeros") << "A0012345B"
                                       << "12345";
    // A number of only zeros keeps one zero rather than becoming empty.
    QTest::newRow("all zeros") << "000"
                               << "0";
    QTest::newRow("single zero") << "0"
                                 << "0";
    QTest::newRow("zeros between letters") << "a0b0c"
                                           << "0";
    QTest::newRow("inner zeros stay") << "00102"
                                      << "102";
    // A code of only letters leaves an empty string.
    QTest::newRow("only letters") << "AbC"
                                  << "";
    // 'Ä' is not dropped like the ASCII letters, and because it comes first it stops the zero
    // stripping.
    QTest::newRow("non-ASCII letters stay") << "Ä01"
                                            << "Ä01";
}

void BoxProtocolPartsTest::leadingZeros()
{
    QFETCH(QString, code);
    QFETCH(QString, number);
    QCOMPARE(removeLeadingZeros(code), number);
}

QTEST_GUILESS_MAIN(BoxProtocolPartsTest)
#include "tst_box_protocol_parts.moc"
