/*
 * Parses a complete answer into the module state by command id: the status answers and the two
 * meter lists replace their fields, the short list is only checked, and other commands are
 * ignored. A BoxRecordError from parsing becomes the returned text. Each field is assigned only
 * after its parse succeeds. After a long-list answer with both lists present, the combined list is
 * rebuilt.
 */
#include "box/AnswerHandling.h"

#include "box/BoxConstants.h"
#include "box/MeterLists.h"
#include "box/MeterNumber.h"
#include "box/records/BoxJson.h"
#include "box/records/BoxRecordError.h"

#include <string>

namespace {

// A list answer cut or damaged on the way may still be JSON; a meter number of another shape
// gives it away, and would reach the box again in the next list it is sent.
SharedZaehlerBoxList meterList(const QString& answer, bool saved)
{
    // One bad number throws, and the whole list is dropped, along with the saved flags set so far.
    auto meters = std::make_shared<ZaehlerBoxList>(zaehlerBoxModelFromJson(answer));
    for (const ZaehlerBoxPtr& meter : *meters) {
        if (!isMeterNumber(meter->nr)) {
            throw BoxRecordError("\"S\" must be a meter number of " +
                                 std::to_string(BoxLink::meterNumberDigits) + " digits");
        }
        // true for entries of the installation list, false for scan entries, by the two calls
        // below.
        meter->saved = saved;
    }
    return meters;
}

void takeAnswer(BoxModuleState& state, quint8 commandId, const QString& answer)
{
    switch (commandId) {
    case BoxCommand::scanStatusZaehler:
    case BoxCommand::statusZaehler:
        state.statusZaehlerList = scanStatusTypModelFromJson(answer);
        break;
    case BoxCommand::scanStatusHersteller:
    case BoxCommand::statusHersteller:
        state.statusHerstellerList = getHerstellerData(BoxJson::parse(answer));
        break;
    case BoxCommand::scanlist:
        state.scanZaehlerBoxList = meterList(answer, false);
        break;
    case BoxCommand::zaehlerlistLang:
        state.zaehlerListeLangBoxList = meterList(answer, true);
        break;
    case BoxCommand::zaehlerlistKurz:
        BoxJson::parse(answer); // checked, not kept
        break;
    default:
        break;
    }
}

} // namespace

QString handleAnswer(BoxModuleState& state, quint8 commandId, const QString& answer)
{
    // A lone blank is an empty answer, since the assembler always adds one blank. Nothing is
    // parsed and the lists keep their values, but the merge below still runs.
    if (answer != QStringLiteral(" ")) {
        try {
            takeAnswer(state, commandId, answer);
        } catch (const BoxRecordError& e) {
            return QString::fromUtf8(e.what());
        }
    }
    if (commandId == BoxCommand::zaehlerlistLang && state.scanZaehlerBoxList &&
        state.zaehlerListeLangBoxList) {
        state.combinedZaehlerBoxList =
            combinedList(*state.scanZaehlerBoxList, *state.zaehlerListeLangBoxList);
    }
    return {};
}
