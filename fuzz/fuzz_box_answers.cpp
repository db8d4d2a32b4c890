// libFuzzer target over what the box sends: the assembly of an answer from successive reads,
// the count answer, the answer handling per command (with the merge) and the record parsers.
// Input: one byte choosing the command, then the values of successive reads separated by "\n"
// (which none of Base64, "#" and the end byte contain).
#include "box/AnswerAssembler.h"
#include "box/AnswerHandling.h"
#include "box/BoxConstants.h"
#include "box/CountAnswer.h"
#include "box/records/BoxJson.h"
#include "box/records/BoxRecordError.h"
#include "box/records/HerstellerData.h"
#include "box/records/ScanStatusModel.h"
#include "box/records/TypData.h"
#include "box/records/ZaehlerBoxModel.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

const quint8 commands[] = {
    BoxCommand::zaehlerlistKurz,      BoxCommand::zaehlerlistLang, BoxCommand::zaehlerlistSetzen,
    BoxCommand::scanlistAnzahl,       BoxCommand::scanlist,        BoxCommand::scanStatusZaehler,
    BoxCommand::scanStatusHersteller, BoxCommand::statusZaehler,   BoxCommand::statusHersteller};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The parsers may only fail with BoxRecordError; anything else escaping is a fault.
void parseDirectly(const QString& text)
{
    try {
        zaehlerBoxModelFromJson(text);
    } catch (const BoxRecordError&) {
    }
    try {
        getZaehlerTyp(scanStatusTypModelFromJson(text));
    } catch (const BoxRecordError&) {
    }
    try {
        getHerstellerData(BoxJson::parse(text));
    } catch (const BoxRecordError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const quint8 command = commands[data[0] % std::size(commands)];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    const QList<QByteArray> reads = rest.split('\n');

    AnswerAssembler assembler(BoxLink::maxAnswerBytes);
    bool failed = false;
    for (const QByteArray& read : reads) {
        if (!assembler.feed(read).isEmpty()) {
            failed = true;
            break;
        }
        if (assembler.isComplete()) {
            break;
        }
    }
    const Result<QString> count = singleBLECallResult(reads.last());
    check(count.ok() != !count.error.isEmpty());

    if (!failed && assembler.isComplete()) {
        check(assembler.answer().endsWith(QLatin1Char(' ')));
        BoxModuleState state;
        // The installation list after a scan list exercises the merge on whatever was parsed.
        handleAnswer(state, BoxCommand::scanlist, assembler.answer());
        handleAnswer(state, command, assembler.answer());
        handleAnswer(state, BoxCommand::zaehlerlistLang, assembler.answer());
        if (state.combinedZaehlerBoxList) {
            check(state.combinedZaehlerBoxList->size() ==
                  state.scanZaehlerBoxList->size() + state.zaehlerListeLangBoxList->size());
        }
    }
    parseDirectly(QString::fromUtf8(rest));
    return 0;
}
