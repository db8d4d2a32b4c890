/*
 * Stores a meter as a field count byte and fourteen numbered fields, and reads it back field by
 * field through RecordFields under the same numbers. Here status is the last field, 13, whereas
 * the property and flat layouts place it among the others.
 */
#include "ZaehlerModelAdapter.h"

#include "store/RecordFields.h"
#include "store/StoreWriter.h"

void ZaehlerModelAdapter::writeRecord(StoreWriter& writer, const ZaehlerModel& record) const
{
    // Fourteen fields follow; this count must change with any writeField that is added or removed.
    writer.writeByte(14);
    writer.writeField(0, record.alt);
    writer.writeField(1, record.eichjahr);
    writer.writeField(2, record.ident);
    writer.writeField(3, record.identTyp);
    writer.writeField(4, record.identWohnung);
    writer.writeField(5, record.zaehlerImport);
    writer.writeField(6, record.kWert);
    writer.writeField(7, record.neu);
    writer.writeField(8, record.nr);
    writer.writeField(9, record.raum);
    writer.writeField(10, record.typ);
    writer.writeField(11, record.zNr);
    writer.writeField(12, record.datum);
    writer.writeField(13, record.status);
}

ZaehlerModel ZaehlerModelAdapter::readRecord(StoreReader& reader) const
{
    const RecordFields fields(reader, "ZaehlerModel");
    ZaehlerModel record;
    // Unlike in fromJson, the reals get no 0.0 default here, so an absent stored alt, kWert or neu
    // reads back absent.
    record.alt = fields.real(0);
    record.eichjahr = fields.integer(1);
    record.ident = fields.text(2);
    record.identTyp = fields.text(3);
    record.identWohnung = fields.text(4);
    record.zaehlerImport = fields.flag(5);
    record.kWert = fields.real(6);
    record.neu = fields.real(7);
    record.nr = fields.integer(8);
    record.raum = fields.text(9);
    record.typ = fields.text(10);
    record.zNr = fields.text(11);
    record.datum = fields.text(12);
    // An absent status reads as 0.
    record.status = fields.integer(13).value_or(0);
    return record;
}
