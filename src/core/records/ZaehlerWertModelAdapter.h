/*
 * Binds ZaehlerWertModel to type id 6 and to the stored field numbers listed below.
 */
#pragma once

#include "records/ZaehlerWertModel.h"
#include "store/TypeAdapter.h"

// Stored fields by number: 0 date, 1 zWert.
class ZaehlerWertModelAdapter : public RecordAdapter<ZaehlerWertModel>
{
public:
    static constexpr int id = 6;
    int typeId() const override { return id; }

protected:
    void writeRecord(StoreWriter& writer, const ZaehlerWertModel& record) const override;
    ZaehlerWertModel readRecord(StoreReader& reader) const override;
};
