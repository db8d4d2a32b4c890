// libFuzzer target over the service's answer envelope as the repository reads it: the parse,
// every accessor, and a copy and a dump() of the parsed JSON as the caches and the stored
// account make them. Input: an HTTP body.
#include "json/JsonDecodeError.h"
#include "service/ServiceAnswer.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const ServiceAnswer answer = ServiceAnswer::parse(body);
        answer.success();
        answer.message();
        answer.value();
        answer.intValue();
        try {
            answer.requireSuccessFlag();
        } catch (const JsonDecodeError&) {
        }
        const nlohmann::ordered_json copy = answer.json();
        copy.dump();
    } catch (const JsonDecodeError&) {
    }
    return 0;
}
