#pragma once

#include "records/WohnungModel.h"
#include "store/TypeAdapter.h"

// Stored fields by number: 0 ident, 1 nr, 2 lage, 3 ort, 4 plz, 5 strasse, 6 status, 7 nutzer.
class WohnungModelAdapter : public RecordAdapter<WohnungModel>
{
public:
    static constexpr int id = 2;
    int typeId() const override { return id; }

protected:
    void writeRecord(StoreWriter& writer, const WohnungModel& record) const override;
    WohnungModel readRecord(StoreReader& reader) const override;
};
