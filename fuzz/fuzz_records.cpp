// libFuzzer target over every record decoder of the service's answers. Each input is parsed
// once, as the service's bodies are, and handed to every decoder; a decoder may refuse only
// with JsonDecodeError. The parsed JSON is copied and dumped as the caches do. Input: an HTTP
// body.
#include "json/BoundedJson.h"
#include "json/JsonDecodeError.h"
#include "records/AccountModel.h"
#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"

#include <cstdint>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

template <class Record> void decode(const Json& json)
{
    try {
        Record::fromJson(json);
    } catch (const JsonDecodeError&) {
    }
}

// The account arrives as the "Login" object of its answer; the others as the whole answer,
// and their elements one by one inside it. Elements are decoded on their own as well, as a
// list's first element that fails must not hide faults in the decoders of the next.
void decodeAll(const Json& json)
{
    decode<LSResponse>(json);
    decode<WohnungResponse>(json);
    decode<ZaehlerResponse>(json);
    decode<LSZaehlerResponse>(json);
    decode<ZaehlerWertResponse>(json);
    decode<DatenpunktResponse>(json);
    decode<AccountModel>(json);
    decode<LSModel>(json);
    decode<WohnungModel>(json);
    decode<ZaehlerModel>(json);
    decode<ZaehlerWertModel>(json);
    decode<DatenpunktModel>(json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Json json =
        BoundedJson::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (json.is_discarded()) {
        return 0;
    }
    decodeAll(json);
    if (json.is_object()) {
        for (const auto& member : json) {
            decodeAll(member);
            if (member.is_array()) {
                for (const auto& element : member) {
                    decodeAll(element);
                }
            }
        }
    }
    const Json copy = json;
    copy.dump();
    return 0;
}
