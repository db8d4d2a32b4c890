/*
 * Gives every list-shaped response one stored layout. The template arguments pick the response
 * type, its element type, the member holding the list and the type id, so each such response needs
 * only an instantiation.
 */
#pragma once

#include "store/RecordFields.h"
#include "store/StoreWriter.h"
#include "store/TypeAdapter.h"

// The list answers share one stored layout: field 0 the list of element records, field 1 the
// message text.
template <class Response, class Element, std::vector<Element> Response::*list, int TypeId>
class ListResponseAdapter : public RecordAdapter<Response>
{
public:
    static constexpr int id = TypeId;
    int typeId() const override { return TypeId; }

protected:
    void writeRecord(StoreWriter& writer, const Response& record) const override
    {
        // The field count that `RecordFields` reads first; it must equal the number of
        // `writeField` calls below.
        writer.writeByte(2);
        writer.writeField(0, record.*list);
        writer.writeField(1, record.message);
    }

    Response readRecord(StoreReader& reader) const override
    {
        RecordFields fields(reader, typeid(Response).name());
        Response record;
        // An absent list reads as empty; an element of another record kind throws `StoreError`.
        record.*list = fields.takeRecords<Element>(0);
        // A missing message reads as empty text.
        record.message = fields.text(1).value_or(QString());
        return record;
    }
};
