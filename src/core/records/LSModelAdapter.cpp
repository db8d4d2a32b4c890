/*
 * Writes a property to the local store as a count byte followed by its ten numbered fields, and
 * reads it back by number through RecordFields. The numbers in writeRecord and readRecord must
 * match, and they must stay unchanged for stored properties to read back.
 */
#include "LSModelAdapter.h"

#include "store/RecordFields.h"
#include "store/StoreWriter.h"

void LSModelAdapter::writeRecord(StoreWriter& writer, const LSModel& record) const
{
    // The number of fields that follow, which equals the ten writeField calls below; change the
    // two together.
    writer.writeByte(10);
    writer.writeField(0, record.abrBis);
    writer.writeField(1, record.abrVon);
    writer.writeField(2, record.ident);
    writer.writeField(3, record.nr);
    writer.writeField(4, record.ort);
    writer.writeField(5, record.plz);
    writer.writeField(6, record.strasse);
    writer.writeField(7, record.hatBoxDP);
    writer.writeField(8, record.status);
    writer.writeField(9, record.hatZaehlerLS);
}

LSModel LSModelAdapter::readRecord(StoreReader& reader) const
{
    const RecordFields fields(reader, "LSModel");
    LSModel record;
    record.abrBis = fields.text(0);
    record.abrVon = fields.text(1);
    record.ident = fields.text(2);
    record.nr = fields.text(3);
    record.ort = fields.text(4);
    record.plz = fields.text(5);
    record.strasse = fields.text(6);
    record.hatBoxDP = fields.flag(7);
    // The model's status has no empty state, so an absent stored field reads as 0.
    record.status = fields.integer(8).value_or(0);
    record.hatZaehlerLS = fields.flag(9);
    return record;
}
