/*
 * Stores a reading as a count byte and two numbered fields, date and value, and reads both back by
 * those numbers.
 */
#include "ZaehlerWertModelAdapter.h"

#include "store/RecordFields.h"
#include "store/StoreWriter.h"

void ZaehlerWertModelAdapter::writeRecord(StoreWriter& writer, const ZaehlerWertModel& record) const
{
    writer.writeByte(2);
    writer.writeField(0, record.date);
    writer.writeField(1, record.zWert);
}

ZaehlerWertModel ZaehlerWertModelAdapter::readRecord(StoreReader& reader) const
{
    const RecordFields fields(reader, "ZaehlerWertModel");
    ZaehlerWertModel record;
    record.date = fields.text(0);
    // Unlike fromJson, this does not require the value, so a stored reading can come back without
    // one.
    record.zWert = fields.real(1);
    return record;
}
