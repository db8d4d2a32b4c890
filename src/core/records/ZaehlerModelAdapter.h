#pragma once

#include "records/ZaehlerModel.h"
#include "store/TypeAdapter.h"

// Stored fields by number: 0 alt, 1 eichjahr, 2 ident, 3 identTyp, 4 identWohnung, 5 zaehlerImport,
// 6 kWert, 7 neu, 8 nr, 9 raum, 10 typ, 11 zNr, 12 datum, 13 status.
class ZaehlerModelAdapter : public RecordAdapter<ZaehlerModel>
{
public:
    static constexpr int id = 4;
    int typeId() const override { return id; }

protected:
    void writeRecord(StoreWriter& writer, const ZaehlerModel& record) const override;
    ZaehlerModel readRecord(StoreReader& reader) const override;
};
