/*
 * Exercises the adapters that turn LSModel, WohnungModel, ZaehlerModel, ZaehlerWertModel and their
 * response types into bytes and back through StoreWriter and StoreReader. A record is framed as a
 * Record tag, a type-id byte and a field-count byte, followed by pairs of a field-number byte and
 * a tagged value. framedRecord builds such frames by hand, so the reader can be given layouts the
 * adapters never write. The tests cover registration order, round trips of every kind, absent
 * fields stored as Null, missing, duplicate and unknown field numbers, truncation, the byte form
 * of text, and adapter equality.
 */
#include "StoreTestSupport.h"
#include "records/LSModelAdapter.h"
#include "records/LSResponseAdapter.h"
#include "records/LSZaehlerResponseAdapter.h"
#include "records/WohnungModelAdapter.h"
#include "records/WohnungResponseAdapter.h"
#include "records/ZaehlerModelAdapter.h"
#include "records/ZaehlerResponseAdapter.h"
#include "records/ZaehlerWertModelAdapter.h"
#include "records/ZaehlerWertResponseAdapter.h"
#include "store/StoreError.h"

#include <QTest>

namespace {
LSModel sampleProperty()
{
    LSModel ls;
    ls.abrBis = "31.12.2026";
    ls.abrVon = "01.01.2026";
    ls.ident = "LS-1";
    ls.nr = "1001";
    ls.ort = "Köln";
    ls.plz = "50667";
    ls.strasse = "Domstraße 1";
    ls.hatBoxDP = true;
    ls.status = 1;
    ls.hatZaehlerLS = false;
    return ls;
}

ZaehlerModel sampleMeter()
{
    ZaehlerModel z;
    z.alt = 12.5;
    z.eichjahr = 2021;
    z.ident = "Z-9";
    z.identTyp = "WW";
    z.identWohnung = "W-3";
    z.zaehlerImport = false;
    z.kWert = 0.25;
    z.neu = 1234.56789;
    z.nr = 4;
    z.raum = "Bad";
    z.typ = "Warmwasser";
    z.zNr = "00123456";
    z.datum = "02.12.2026";
    z.status = 1;
    return z;
}

bool sameMeter(const ZaehlerModel& a, const ZaehlerModel& b)
{
    return a.alt == b.alt && a.eichjahr == b.eichjahr && a.ident == b.ident &&
           a.identTyp == b.identTyp && a.identWohnung == b.identWohnung &&
           a.zaehlerImport == b.zaehlerImport && a.kWert == b.kWert && a.neu == b.neu &&
           a.nr == b.nr && a.raum == b.raum && a.typ == b.typ && a.zNr == b.zNr &&
           a.datum == b.datum && a.status == b.status;
}

// Claims the property's type id for another kind of record.
class ClashingAdapter : public RecordAdapter<ZaehlerWertModel>
{
public:
    // This adapter reports the same id as LSModelAdapter but handles a different model type, so
    // registering both in one registry has to be refused.
    int typeId() const override { return LSModelAdapter::id; }

protected:
    void writeRecord(StoreWriter&, const ZaehlerWertModel&) const override {}
    ZaehlerWertModel readRecord(StoreReader&) const override { return {}; }
};

// A record framed by hand: count byte, then (number, typed value) pairs.
QByteArray framedRecord(int typeId, const AdapterRegistry& adapters,
                        const std::vector<std::pair<int, StoreValue>>& fields, int count = -1)
{
    StoreWriter writer(adapters);
    writer.writeByte(StoreWriter::Record);
    writer.writeByte(quint8(typeId));
    // A count of -1 means "use the number of pairs"; a non-negative count lets a caller write a
    // header that disagrees with the pairs that follow.
    writer.writeByte(quint8(count < 0 ? int(fields.size()) : count));
    for (const auto& [number, value] : fields) {
        // Field numbers are cast to one byte, so a number above 255 would wrap.
        writer.writeByte(quint8(number));
        writer.write(value);
    }
    return writer.bytes();
}
} // namespace

class RecordAdapterTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void registrationOrder();
    void roundTripsEveryKind();
    void absentFieldIsWrittenAsNullAndReadsAbsent();
    void olderLayoutLeavesOtherFieldsAbsent();
    void laterDuplicateWinsAndUnknownNumbersAreIgnored();
    void truncatedRecordFails_data();
    void truncatedRecordFails();
    void adapterEqualityIsKindAndTypeId();
    void textIsItsByteCountAndUtf8_data();
    void textIsItsByteCountAndUtf8();

private:
    LocalStore m_store;
};

void RecordAdapterTest::init()
{
    // init runs before every test function, and the check keeps registration to one pass on the
    // shared store. Otherwise later tests would register the same adapters again.
    if (m_store.adapters().typeIds().empty()) {
        registerRecordAdapters(m_store);
    }
}

void RecordAdapterTest::registrationOrder()
{
    // Ids come back in registration order, not sorted: 3 comes before 2, and 8 sits between 5 and
    // 6. That makes nine adapters.
    QCOMPARE(m_store.adapters().typeIds(), (std::vector<int>{0, 1, 3, 2, 4, 5, 8, 6, 7}));
}

void RecordAdapterTest::roundTripsEveryKind()
{
    const auto& adapters = m_store.adapters();

    const LSModel ls = roundTrip(adapters, sampleProperty());
    QCOMPARE(ls.nr, QString("1001"));
    QCOMPARE(ls.ort, QString("Köln"));
    QCOMPARE(ls.hatBoxDP, true);
    QCOMPARE(ls.status, 1);
    QCOMPARE(ls.hatZaehlerLS, false);
    QCOMPARE(ls.abrVon, QString("01.01.2026"));

    // A response holds a list of nested LSModel records plus a message, so this checks a record
    // inside a list inside a record.
    const LSResponse lsList = roundTrip(adapters, LSResponse{{sampleProperty()}, "over1000"});
    QCOMPARE(lsList.ls.size(), std::size_t(1));
    QCOMPARE(lsList.ls[0].strasse, QString("Domstraße 1"));
    QCOMPARE(lsList.message, QString("over1000"));

    WohnungModel flat;
    flat.ident = "W-3";
    flat.nr = 12;
    flat.lage = "EG links";
    flat.nutzer = "Meyer";
    flat.status = 1;
    // Two equal flats and an empty message must both survive the round trip.
    const WohnungResponse flats = roundTrip(adapters, WohnungResponse{{flat, flat}, ""});
    QCOMPARE(flats.wohnung.size(), std::size_t(2));
    QCOMPARE(flats.wohnung[1].nr, 12);
    QCOMPARE(flats.wohnung[1].lage, QString("EG links"));
    QCOMPARE(flats.wohnung[1].nutzer, QString("Meyer"));
    QCOMPARE(flats.wohnung[1].status, 1);

    // sameMeter compares the doubles exactly, so values such as 1234.56789 and 0.25 must come back
    // bit for bit.
    QVERIFY(sameMeter(roundTrip(adapters, sampleMeter()), sampleMeter()));
    const ZaehlerResponse meters = roundTrip(adapters, ZaehlerResponse{{sampleMeter()}, "m"});
    QVERIFY(sameMeter(meters.zaehler.at(0), sampleMeter()));
    const LSZaehlerResponse ownMeters = roundTrip(adapters, LSZaehlerResponse{{sampleMeter()}, ""});
    QVERIFY(sameMeter(ownMeters.zaehler.at(0), sampleMeter()));

    ZaehlerWertResponse readings;
    for (int i = 0; i < 3; ++i) {
        // The dates run 03, 02, 01 and the values 100, 99, 98, so the comparison below also checks
        // that list order is kept.
        readings.zwList.push_back({QString("0%1.12.2026").arg(3 - i), 100.0 - i});
    }
    readings.message = "kept";
    const ZaehlerWertResponse back = roundTrip(adapters, readings);
    QCOMPARE(back.zwList.size(), std::size_t(3));
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(back.zwList[i].date, readings.zwList[i].date);
        QCOMPARE(back.zwList[i].zWert, readings.zwList[i].zWert);
    }
    QCOMPARE(back.message, QString("kept"));
}

void RecordAdapterTest::absentFieldIsWrittenAsNullAndReadsAbsent()
{
    WohnungModel flat;
    flat.ident = "W";
    StoreWriter writer(m_store.adapters());
    writer.writeRecord(flat);
    // tag, type id, count, field 0 (tag + length + "W"), then field 1 and field 2.
    const QByteArray bytes = writer.bytes();
    // Byte 2 is the count byte: all eight WohnungModel fields are written even though only ident
    // is set.
    QCOMPARE(quint8(bytes[2]), quint8(8));
    // The offset works out as 3 header bytes + field 0's number + Text tag + 4 length bytes + "W"
    // = 10, then field 1's number and its one-byte Null tag, which puts field 2's number at offset
    // 12.
    const int field2 = 3 + 1 + 1 + 4 + 1 + 1 + 1;
    QCOMPARE(quint8(bytes[field2]), quint8(2));
    QCOMPARE(quint8(bytes[field2 + 1]), quint8(StoreWriter::Null));

    const WohnungModel back = roundTrip(m_store.adapters(), flat);
    QVERIFY(!back.lage.has_value());
    QCOMPARE(back.ident, QString("W"));
}

void RecordAdapterTest::olderLayoutLeavesOtherFieldsAbsent()
{
    const QByteArray bytes =
        framedRecord(ZaehlerModelAdapter::id, m_store.adapters(), {{0, 3.5}, {1, 2019}});
    StoreReader reader(m_store.adapters(), bytes);
    const auto meter = reader.read().recordAs<ZaehlerModel>();
    QVERIFY(meter);
    QCOMPARE(meter->alt, 3.5);
    QCOMPARE(meter->eichjahr, 2019);
    QVERIFY(!meter->ident && !meter->raum && !meter->datum && !meter->neu);
    // Fields that are not framed stay absent if optional; status, compared as a plain int, falls
    // back to 0.
    QCOMPARE(meter->status, 0);
}

void RecordAdapterTest::laterDuplicateWinsAndUnknownNumbersAreIgnored()
{
    // Field 1 appears twice and field 42 is unknown; the reader skips 42 together with its value,
    // and the later 1 replaces the earlier one.
    const QByteArray bytes = framedRecord(ZaehlerWertModelAdapter::id, m_store.adapters(),
                                          {{0, "01.01.2026"}, {1, 1.0}, {42, "x"}, {1, 2.0}});
    StoreReader reader(m_store.adapters(), bytes);
    const auto reading = reader.read().recordAs<ZaehlerWertModel>();
    QCOMPARE(reading->zWert, 2.0);
    QCOMPARE(reading->date, QString("01.01.2026"));
}

void RecordAdapterTest::truncatedRecordFails_data()
{
    QTest::addColumn<int>("keep");
    // Bytes kept of a framed reading: tag and type id only, the count byte, one field, and a
    // field cut inside its value.
    QTest::newRow("before the count byte") << 2;
    // Three bytes keep the tag, the type id and the count byte, but no field.
    QTest::newRow("after the count byte") << 3;
    // 3 + 1 + 1 + 4 + 10 = 19 bytes hold the whole date field (number, Text tag, length, ten
    // characters), so the input ends where field 1's number should be.
    QTest::newRow("before a field number") << 3 + 1 + 1 + 4 + 10;
    // 14 bytes cut the date after five of its ten bytes.
    QTest::newRow("inside a value") << 3 + 1 + 1 + 4 + 5;
}

void RecordAdapterTest::truncatedRecordFails()
{
    QFETCH(int, keep);
    StoreWriter writer(m_store.adapters());
    writer.writeRecord(ZaehlerWertModel{"01.01.2026", 7.0});
    const QByteArray truncated = writer.bytes().left(keep);
    StoreReader reader(m_store.adapters(), truncated);
    try {
        reader.read();
        QFAIL("a truncated record was read");
    } catch (const StoreRangeError& error) {
        // The exact message is part of what is checked, not only the exception type.
        QCOMPARE(QString(error.what()), QString("Not enough bytes available."));
    }
}

void RecordAdapterTest::textIsItsByteCountAndUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QString("Domstr. 1");
    QTest::newRow("umlauts") << QString("Domstraße 1, Köln");
    // A character outside the basic plane takes two UTF-16 units but four UTF-8 bytes, so the
    // stored length must count bytes, not QString units.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("Z\xF0\x9F\x94\xA5");
    // 257 bytes need a second length byte: 01 01 00 00.
    QTest::newRow("long ascii") << QString(257, QChar('a'));
    // Both rows have 256 units. 0x7f stays one byte (256 bytes), while 0x80 becomes two (257
    // bytes), so an ASCII shortcut in the writer has to get the last unit right.
    QTest::newRow("ascii up to the last unit") << QString(255, QChar('a')) + QChar(0x7f);
    QTest::newRow("last unit not ascii") << QString(255, QChar('a')) + QChar(0x80);
}

// The stored bytes of a text never change with the way they are produced.
void RecordAdapterTest::textIsItsByteCountAndUtf8()
{
    QFETCH(QString, text);
    StoreWriter writer(m_store.adapters());
    writer.writeText(text);
    const QByteArray utf8 = text.toUtf8();
    QByteArray expected(1, char(StoreWriter::Text));
    // The length is four bytes, least significant first, taken from the UTF-8 size; an empty text
    // gives the tag and four zero bytes.
    for (int shift = 0; shift < 32; shift += 8) {
        expected.append(char((utf8.size() >> shift) & 0xff));
    }
    QCOMPARE(writer.bytes(), expected + utf8);
}

void RecordAdapterTest::adapterEqualityIsKindAndTypeId()
{
    const LSModelAdapter a;
    const LSModelAdapter b;
    const WohnungModelAdapter other;
    QVERIFY(a == b);
    QVERIFY(!(a == other));
    // The hash of an LSModelAdapter has to equal std::hash<int> of 1.
    QCOMPARE(a.hash(), std::hash<int>{}(1));
    // A second registration of an equal adapter is harmless; a clash of type ids is refused.
    m_store.registerAdapter(std::make_unique<LSModelAdapter>());
    // Still nine: registering an adapter equal to one already present adds nothing.
    QCOMPARE(m_store.adapters().typeIds().size(), std::size_t(9));
    // A fresh registry keeps the refused clash away from m_store, which later tests share.
    AdapterRegistry registry;
    registry.registerAdapter(std::make_unique<LSModelAdapter>());
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             registry.registerAdapter(std::make_unique<ClashingAdapter>()));
}

QTEST_GUILESS_MAIN(RecordAdapterTest)
#include "tst_record_adapters.moc"
