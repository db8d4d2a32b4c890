/*
 * Keeps one box's dashboard page in step with its BLE link and its charts. Connection changes
 * arrive through takeDeviceState, which on connect requests the MTU and, once per dashboard,
 * queues the first chart load. Every box command is a job in m_queue and ends in bleScanFunc,
 * which writes answers into the protocol's shared module state and redraws both chart models from
 * it. The two tabs swap cached chart data instead of reloading once a cache holds something.
 */
#include "views/box/bloc/BoxDashboardState.h"

#include "box/BoxConstants.h"
#include "box/BoxProtocol.h"
#include "service/MessageSink.h"
#include "views/box/bloc/BLEConnectedCubit.h"
#include "views/box/bloc/BLERequestRunningCubit.h"
#include "views/box/bloc/BLERequestedMTUCubit.h"
#include "views/box/bloc/BLEisZaehlerScanningCubit.h"
#include "views/box/bloc/BoxScreenCommand.h"
#include "views/box/bloc/ClockPause.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

using State = BleCentral::DeviceState;

namespace {

// The central is held as a QPointer and the id is copied, so a connect or disconnect started from
// the destructor can still run to its end; a failure is only logged.
QCoro::Task<> runConnection(QPointer<BleCentral> central, QString deviceId, bool connect)
{
    if (!central) {
        co_return;
    }
    BleStatus status;
    if (connect) {
        status = co_await central->connectDevice(deviceId);
    } else {
        status = co_await central->disconnectDevice(deviceId);
    }
    if (!status.ok()) {
        qWarning().noquote() << "BOX DASHBOARD:" << (connect ? "connect" : "disconnect")
                             << "failed:" << status.error;
    }
}

QList<ChartRowsModel::Row> typeRows(const std::optional<QList<TypData>>& rows)
{
    QList<ChartRowsModel::Row> result;
    for (const TypData& row : rows.value_or(QList<TypData>())) {
        // Type rows take their colour from the stored ARGB value; an absent list gives no rows.
        result.append({row.typ, row.anzahl, QColor::fromRgba(row.color)});
    }
    return result;
}

QList<ChartRowsModel::Row> herstellerRows(const std::optional<QList<HerstellerData>>& rows)
{
    QList<ChartRowsModel::Row> result;
    for (const HerstellerData& row : rows.value_or(QList<HerstellerData>())) {
        result.append({row.hersteller, row.anzahl, QColor()});
    }
    return result;
}

} // namespace

// The countdown is handed four callbacks that emit the ring's animation range, ask mayPoll, queue
// the scan-count poll through showStatus, and emit changed.
BoxDashboardState::BoxDashboardState(BoxScreenServices services, QString deviceId,
                                     QString deviceName, QObject* parent)
    : QObject(parent), m_services(services), m_deviceId(std::move(deviceId)),
      m_deviceName(std::move(deviceName)),
      m_countdown(*services.clock,
                  {[this](double begin, double end) { emit progressAnimated(begin, end); },
                   [this] { return mayPoll(); }, [this] { showStatus(); },
                   [this] {
                       emit changed();
                   }})
{
    // Loading lives in the protocol's shared module state, so raising it here is seen by every
    // reader of isLoading until a command ends it.
    setLoading(true);
    updateChartModels();
    if (m_services.central) {
        connect(m_services.central, &BleCentral::deviceStateChanged, this,
                [this](const QString& id, State state) {
                    if (id == m_deviceId) {
                        takeDeviceState(state);
                    }
                });
    }
    // Every change of a running command redraws the page, as the poll reads it.
    connect(m_services.requestRunning, &BLERequestRunningCubit::stateChanged, this,
            &BoxDashboardState::changed);
    // Without a GUI application there is no state signal, and the link is neither dropped nor
    // retaken on a pause.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &BoxDashboardState::applicationStateChanged);
    }
}

BoxDashboardState::~BoxDashboardState()
{
    m_countdown.stop();
    runConnection(m_services.central, m_deviceId, false);
}

void BoxDashboardState::open(bool connectDevice)
{
    if (m_services.central) {
        // The central is asked for the current state, so a device that is already connected gets
        // its flags and first load without waiting for a change signal.
        takeDeviceState(m_services.central->deviceState(m_deviceId));
    }
    if (connectDevice) {
        runConnection(m_services.central, m_deviceId, true);
    }
}

bool BoxDashboardState::loading() const
{
    return m_services.protocol->state().isLoading;
}

void BoxDashboardState::setLoading(bool loading)
{
    m_services.protocol->state().isLoading = loading;
}

bool BoxDashboardState::typeChartReady() const
{
    return !loading() && m_services.protocol->state().chartData2.has_value();
}

bool BoxDashboardState::herstellerChartReady() const
{
    return !loading() && m_services.protocol->state().chartData1.has_value();
}

QString BoxDashboardState::typeChartTitle() const
{
    return QStringLiteral("Geräte: ") + QString::number(m_typeChart.sum());
}

void BoxDashboardState::takeDeviceState(State state)
{
    switch (state) {
    case State::Disconnected:
        // The countdown itself keeps ticking; the next Scan tab starts it over. The box's
        // session clears its link holders.
        m_timerRunning = false;
        m_connected = false;
        break;
    case State::Connected:
        m_connected = true;
        // Started without awaiting: its pause and the chart load go on after takeDeviceState has
        // returned and emitted changed.
        onConnected();
        break;
    // Every state other than Connected clears the flag; only Disconnected also marks the countdown
    // as stopped, so the next Scan tab starts it again.
    default:
        m_connected = false;
        break;
    }
    emit changed();
}

QCoro::Task<> BoxDashboardState::onConnected()
{
    m_services.connected->updateBLEConnection(true);
    // Asked while the shared mtu flag is unset and not on iOS; the flag is set as soon as the job
    // is queued, before the request is sent.
    if (!m_services.mtu->mtuRequested() && !m_services.isIOS) {
        mtuRequest();
        m_services.mtu->updateMTU(true);
    }
    // m_firstLoad belongs to this dashboard, so a reconnect on the same page does not reload the
    // charts.
    if (!m_firstLoad) {
        co_return;
    }
    m_firstLoad = false;
    const QPointer<BoxDashboardState> self(this);
    co_await pauseFor(*m_services.clock, pauseBeforeFirstLoad);
    if (!self) {
        co_return;
    }
    loadChartsViaBLECall();
    m_geraeteCache = currentCharts();
}

void BoxDashboardState::mtuRequest()
{
    // The pause runs inside the job, so the request keeps its place before the chart load.
    m_queue.add([central = QPointer(m_services.central), clock = m_services.clock,
                 deviceId = m_deviceId]() -> QCoro::Task<> {
        co_await pauseFor(*clock, pauseBeforeMtu);
        // The job captures no this, only copies, so it can outlive the dashboard and needs only
        // the central to still exist.
        if (!central) {
            co_return;
        }
        const auto mtu = co_await central->requestMtu(deviceId, BoxLink::maxMTU);
        if (!mtu.ok()) {
            qWarning().noquote() << "DASHBOARD EXCEPTION: MTU request:" << mtu.error;
        }
    });
}

void BoxDashboardState::loadChartsViaBLECall()
{
    // Three jobs in order: the scan count, then the meter-type chart, then the maker chart.
    queueScan(BoxCommand::scanlistAnzahl);
    // The tab is taken when each job runs.
    m_queue.add([this]() -> QCoro::Task<> {
        return bleScanFunc(m_geraeteTab ? BoxCommand::scanStatusZaehler
                                        : BoxCommand::statusZaehler);
    });
    m_queue.add([this]() -> QCoro::Task<> {
        return bleScanFunc(m_geraeteTab ? BoxCommand::scanStatusHersteller
                                        : BoxCommand::statusHersteller);
    });
}

void BoxDashboardState::queueScan(quint8 commandId)
{
    m_queue.add([this, commandId]() -> QCoro::Task<> { return bleScanFunc(commandId); });
}

QCoro::Task<> BoxDashboardState::bleScanFunc(quint8 commandId)
{
    const QPointer<BoxDashboardState> self(this);
    const BoxScreenServices services = m_services;
    const auto result = co_await runBoxScreenCommand(
        services, m_deviceId, commandId, QString(), QPointer<QObject>(this),
        QStringLiteral("DASHBOARD EXCEPTION: "),
        QStringLiteral("ZELVORA BLE DASHBOARD contiRead: "));
    if (!self || !result.completed) {
        co_return;
    }
    const std::optional<QString>& answer = result.answer;
    BoxModuleState& module = services.protocol->state();
    // A count answer of "-1" or none leaves the shown count as it was; the chart commands store
    // the maker list as chartData1 and the type list, converted by getZaehlerTyp, as chartData2.
    switch (commandId) {
    case BoxCommand::scanlistAnzahl:
        if (answer && *answer != QStringLiteral("-1")) {
            ergebnisScanStatus(*answer);
        }
        break;
    case BoxCommand::scanStatusHersteller:
    case BoxCommand::statusHersteller:
        module.chartData1 = module.statusHerstellerList;
        break;
    case BoxCommand::scanStatusZaehler:
    case BoxCommand::statusZaehler:
        module.chartData2 = getZaehlerTyp(module.statusZaehlerList);
        break;
    default:
        break;
    }
    // Runs for every completed command, so the loader and the request mark clear after the first
    // job of a load, not after the last.
    stopLoaderAndRequest();
}

void BoxDashboardState::stopLoaderAndRequest()
{
    m_services.requestRunning->updateRequestRunning(false);
    setLoading(false);
    updateChartModels();
    emit changed();
}

void BoxDashboardState::ergebnisScanStatus(const QString& count)
{
    qInfo().noquote() << "Zähler-Suche: " + count;
    m_countText = count;
    setLoading(false);
    emit changed();
}

BoxDashboardState::ChartCache BoxDashboardState::currentCharts() const
{
    const BoxModuleState& module = m_services.protocol->state();
    return {module.chartData2, module.chartData1};
}

void BoxDashboardState::showCharts(const ChartCache& cache)
{
    BoxModuleState& module = m_services.protocol->state();
    module.chartData2 = cache.typ;
    module.chartData1 = cache.hersteller;
    updateChartModels();
}

void BoxDashboardState::updateChartModels()
{
    const BoxModuleState& module = m_services.protocol->state();
    m_typeChart.setRows(typeRows(module.chartData2));
    m_herstellerChart.setRows(herstellerRows(module.chartData1));
}

// Any index other than 1 is the Geräte tab. Starting on Geräte, the first tap on Scan loads and
// stores the present charts as m_geraeteCache. The first tap back loads again and stores what is
// shown as m_scanCache. From then on, each switch only shows the other cache. A cache taken while
// both charts were absent stays empty, so the load repeats.
void BoxDashboardState::selectTab(int index)
{
    if (index == 1) {
        m_geraeteTab = false;
        if (!m_timerRunning) {
            m_timerRunning = true;
            m_countdown.start();
        }
        // Leaving "Geräte" for the first time keeps its charts; later the caches swap.
        if (m_scanCache.empty()) {
            loadChartsViaBLECall();
            m_geraeteCache = currentCharts();
        } else {
            showCharts(m_scanCache);
        }
        emit changed();
        m_services.scanning->updateScanning(true);
        return;
    }
    m_geraeteTab = true;
    m_countdown.stop();
    if (!m_scanCache.empty()) {
        showCharts(m_geraeteCache);
    } else {
        loadChartsViaBLECall();
        m_scanCache = currentCharts();
    }
    m_timerRunning = false;
    emit changed();
    m_services.scanning->updateScanning(false);
}

void BoxDashboardState::refresh()
{
    if (!m_services.protocol->state().bleConnected) {
        if (m_services.messages) {
            m_services.messages->showInfoToast(QStringLiteral("Nicht mit der Box verbunden."));
        }
        return;
    }
    loadChartsViaBLECall();
    setLoading(true);
    qInfo().noquote() << "Refresh";
    emit changed();
}

bool BoxDashboardState::manageDevices()
{
    if (!m_services.connected->isConnected()) {
        if (m_services.messages) {
            m_services.messages->showInfoToast(
                QStringLiteral("Verbinden Sie sich zunächst mit der Box."));
        }
        return false;
    }
    // Turning scanning off makes mayPoll false, so no count poll is queued while the device screen
    // is open; deviceScreenClosed turns it back on.
    m_services.scanning->updateScanning(false);
    return true;
}

void BoxDashboardState::deviceScreenClosed()
{
    emit changed();
    m_services.scanning->updateScanning(true);
}

void BoxDashboardState::progressLoaderCreated()
{
    m_countdown.attachRing();
}

bool BoxDashboardState::mayPoll() const
{
    // Polls only when no command holds the request mark and the scanning flag is on.
    return !m_services.requestRunning->requestRunning() && m_services.scanning->isZaehlerScanning();
}

void BoxDashboardState::showStatus()
{
    if (m_services.connected->isConnected()) {
        queueScan(BoxCommand::scanlistAnzahl);
    }
}

void BoxDashboardState::applicationStateChanged(Qt::ApplicationState state)
{
    // Paused: the radio is let go. Resumed after a pause: taken again. A window that only
    // loses the focus (inactive) changes nothing.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        m_paused = true;
        runConnection(m_services.central, m_deviceId, false);
    } else if (state == Qt::ApplicationActive && m_paused) {
        // m_paused makes the first activation after start change nothing; only a return from a
        // pause reconnects.
        m_paused = false;
        runConnection(m_services.central, m_deviceId, true);
    }
}

#include "moc_BoxDashboardState.cpp"
