/*
 * Stores a flat as a field count byte and eight numbered fields, and reads it back by the same
 * numbers through RecordFields.
 */
#include "WohnungModelAdapter.h"

#include "store/RecordFields.h"
#include "store/StoreWriter.h"

void WohnungModelAdapter::writeRecord(StoreWriter& writer, const WohnungModel& record) const
{
    // The count of fields that follow, here eight; keep it equal to the number of writeField
    // calls.
    writer.writeByte(8);
    writer.writeField(0, record.ident);
    writer.writeField(1, record.nr);
    writer.writeField(2, record.lage);
    writer.writeField(3, record.ort);
    writer.writeField(4, record.plz);
    writer.writeField(5, record.strasse);
    writer.writeField(6, record.status);
    writer.writeField(7, record.nutzer);
}

WohnungModel WohnungModelAdapter::readRecord(StoreReader& reader) const
{
    const RecordFields fields(reader, "WohnungModel");
    WohnungModel record;
    record.ident = fields.text(0);
    record.nr = fields.integer(1);
    // The "-" default of fromJson is not applied here, so a stored flat whose lage is absent reads
    // back absent.
    record.lage = fields.text(2);
    record.ort = fields.text(3);
    record.plz = fields.text(4);
    record.strasse = fields.text(5);
    // An absent status reads as 0, the model's default.
    record.status = fields.integer(6).value_or(0);
    record.nutzer = fields.text(7);
    return record;
}
