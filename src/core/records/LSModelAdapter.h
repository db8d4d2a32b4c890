#pragma once

#include "records/LSModel.h"
#include "store/TypeAdapter.h"

// Stored fields by number: 0 abrBis, 1 abrVon, 2 ident, 3 nr, 4 ort, 5 plz, 6 strasse, 7 hatBoxDP,
// 8 status, 9 hatZaehlerLS.
class LSModelAdapter : public RecordAdapter<LSModel>
{
public:
    static constexpr int id = 1;
    int typeId() const override { return id; }

protected:
    void writeRecord(StoreWriter& writer, const LSModel& record) const override;
    LSModel readRecord(StoreReader& reader) const override;
};
