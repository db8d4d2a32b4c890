// Box protocol figures: every command on the simulated link at zero link latency, once with the
// protocol's real pauses (set beside their sum, the pacing floor) and once with the pauses
// removed; and the parsing of a 500-meter scan list.
#include "BoxAnswerJson.h"
#include "DemoMeters.h"
#include "SimulatedBoxCentral.h"
#include "box/AnswerAssembler.h"
#include "box/BoxConstants.h"
#include "box/BoxProtocol.h"
#include "box/records/ZaehlerBoxModel.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>
#include <chrono>

using namespace std::chrono_literals;

namespace {

struct Command
{
    quint8 id;
    const char* input;
};

const Command commands[] = {
    {BoxCommand::zaehlerlistKurz, ""},
    {BoxCommand::zaehlerlistLang, ""},
    {BoxCommand::zaehlerlistSetzen, "40100000,40139595,40179190"},
    {BoxCommand::zaehlerLoesen, "40179190"},
    {BoxCommand::zaehlerHinweis, "40100000,Küche"},
    {BoxCommand::scanlistAnzahl, ""},
    {BoxCommand::scanlist, ""},
    {BoxCommand::scanStatusZaehler, ""},
    {BoxCommand::scanStatusHersteller, ""},
    {BoxCommand::statusZaehler, ""},
    {BoxCommand::statusHersteller, ""},
};

BoxProtocolTiming withoutPauses()
{
    BoxProtocolTiming timing;
    timing.pauseBeforeEndMark = timing.pauseBeforeRead = timing.pauseBeforeFinalRead = 0ms;
    return timing;
}

// The pacing before the first read: the pause before the end mark and the one after it.
std::chrono::milliseconds pacingFloor(const BoxProtocolTiming& t)
{
    return t.pauseBeforeEndMark + t.pauseBeforeRead;
}

// One connected simulated box with its protocol; the demo meters unless given others.
struct Link
{
    SimulatedBoxCentral central;
    BoxProtocol protocol;
    QList<BleService> services;

    explicit Link(BoxProtocolTiming timing) : protocol(&central, timing)
    {
        const QString id = QString::fromLatin1(SimulatedBoxCentral::boxId);
        QCoro::waitFor(central.connectDevice(id));
        services = QCoro::waitFor(central.discoverServices(id)).value.value_or(services);
    }

    bool run(quint8 id, const QString& input)
    {
        return QCoro::waitFor(protocol.bleWriteReadLogic(id, input, services)).has_value();
    }
};

void commandTime(benchmark::State& state, BoxProtocolTiming timing)
{
    const Command& command = commands[state.range(0)];
    Link link(timing);
    for (auto _ : state) {
        if (!link.run(command.id, QString::fromUtf8(command.input))) {
            state.SkipWithError("command ended without an answer");
            break;
        }
    }
    state.SetLabel(QStringLiteral("command %1").arg(command.id).toStdString());
    state.counters["pacing_ms"] = static_cast<double>(pacingFloor(timing).count());
    // Every command also pauses before its final read, so this is what it cannot go below.
    state.counters["all_pauses_ms"] =
        static_cast<double>((pacingFloor(timing) + timing.pauseBeforeFinalRead).count());
}

void BM_CommandWithPauses(benchmark::State& state)
{
    commandTime(state, BoxProtocolTiming{});
}

void BM_CommandWithoutPauses(benchmark::State& state)
{
    commandTime(state, withoutPauses());
}

const QString& scanList500()
{
    static const QString text = BoxAnswerJson::meters(DemoMeters::generated(500));
    return text;
}

void BM_ParseScanList500(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(zaehlerBoxModelFromJson(scanList500()));
    }
    state.SetBytesProcessed(state.iterations() * scanList500().toUtf8().size());
}

void BM_AssembleScanList500(benchmark::State& state)
{
    // The reads as the box sends them: 180 bytes of answer text per chunk, then the end byte.
    const QByteArray text = scanList500().toUtf8();
    QList<QByteArray> reads;
    for (qsizetype from = 0; from < text.size(); from += 180) {
        reads.append(text.mid(from, 180).toBase64());
    }
    reads.append(QByteArray(1, '\0'));
    for (auto _ : state) {
        AnswerAssembler assembler(BoxLink::maxAnswerBytes);
        for (const QByteArray& read : reads) {
            assembler.feed(read);
        }
        benchmark::DoNotOptimize(assembler.answer());
    }
    state.counters["reads"] = static_cast<double>(reads.size());
}

void BM_ScanListCommand500(benchmark::State& state)
{
    Link link(withoutPauses());
    link.central.box().setMeters(DemoMeters::generated(500), {});
    for (auto _ : state) {
        link.run(BoxCommand::scanlist, {});
    }
}

} // namespace

BENCHMARK(BM_CommandWithPauses)
    ->DenseRange(0, std::size(commands) - 1)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandWithoutPauses)
    ->DenseRange(0, std::size(commands) - 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseScanList500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleScanList500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanListCommand500)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Every read is logged; the console would measure the terminal, not the protocol.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
