/*
 * Drives one remote device through a QLowEnergyController. Each operation (connect, disconnect,
 * service discovery, service details, read, write) creates a BlePendingResult waiter, sends the
 * radio request and co_awaits the waiter with a fixed timeout; controller and service signal
 * handlers complete those waiters. Connect, disconnect and discovery each use one member waiter.
 * Detail and write waiters are keyed by service, and reads wait in a deque matched by
 * characteristic UUID. Losing the connection or destroying the object runs failEverything, so no
 * coroutine stays suspended, and coroutines that touch members after resuming first check a
 * QPointer to this object.
 */
#include "platform/QtBleConnection.h"

#include <QLowEnergyCharacteristic>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <utility>

using namespace std::chrono_literals;

namespace {
// These limit each wait. When a wait expires, it yields an empty result, and each caller turns
// that into a "timed out" failure.
constexpr auto connectTimeout = 20s;
constexpr auto disconnectTimeout = 5s;
constexpr auto discoveryTimeout = 20s;
constexpr auto operationTimeout = 10s;
} // namespace

QtBleConnection::QtBleConnection(QString deviceId, const QBluetoothDeviceInfo& device,
                                 QObject* parent)
    : QObject(parent), m_deviceId(std::move(deviceId)), m_device(device)
{}

QtBleConnection::~QtBleConnection()
{
    // Completes every outstanding waiter so suspended coroutines resume with a failure; those that
    // touch members afterwards find their QPointer null and return at once.
    failEverything(QStringLiteral("connection closed"));
}

int QtBleConnection::mtu() const
{
    return m_controller ? m_controller->mtu() : 0;
}

void QtBleConnection::setState(BleCentral::DeviceState state)
{
    // Equal states are skipped, so stateChanged fires once even when onDisconnected runs from both
    // the error handler and the disconnected signal.
    if (m_state == state) {
        return;
    }
    m_state = state;
    emit stateChanged(state);
}

QString QtBleConnection::controllerError() const
{
    return m_controller ? m_controller->errorString() : QStringLiteral("no controller");
}

void QtBleConnection::createController()
{
    // The controller is a child of this object and is deleted with it. Its signals are wired here
    // before any connection attempt starts.
    m_controller = QLowEnergyController::createCentral(m_device, this);
    // Completing the connect waiter here is what resumes connectToDevice with success.
    connect(m_controller, &QLowEnergyController::connected, this, [this] {
        setState(BleCentral::DeviceState::Connected);
        if (m_connectWaiter) {
            m_connectWaiter->complete(BleStatus::success());
        }
    });
    connect(m_controller, &QLowEnergyController::disconnected, this,
            &QtBleConnection::onDisconnected);
    connect(m_controller, &QLowEnergyController::errorOccurred, this,
            &QtBleConnection::onControllerError);
    // This only ends controller-level discovery; each service's details are fetched afterwards in
    // discoverServices.
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, [this] {
        if (m_discoveryWaiter) {
            m_discoveryWaiter->complete(BleStatus::success());
        }
    });
}

QCoro::Task<BleStatus> QtBleConnection::connectToDevice()
{
    // Calling again while connected succeeds without touching the radio. A second attempt while
    // one is running fails instead of replacing the first waiter.
    if (m_state == BleCentral::DeviceState::Connected) {
        co_return BleStatus::success();
    }
    if (m_connectWaiter) {
        co_return BleStatus::failure(QStringLiteral("a connection attempt is already running"));
    }
    if (m_controller && m_controller->error() != QLowEnergyController::NoError) {
        // A controller keeps its last error; a new attempt gets a fresh one.
        m_controller->deleteLater();
        m_controller = nullptr;
    }
    if (!m_controller) {
        createController();
    }
    auto waiter = BlePendingResult<BleStatus>::create();
    // The waiter is stored before the controller is told to connect, so a connected or error
    // signal raised during that call still finds it.
    m_connectWaiter = waiter;
    setState(BleCentral::DeviceState::Connecting);
    // Without an adapter the controller reports its error at once, before or inside this call.
    if (m_controller->error() != QLowEnergyController::NoError) {
        onControllerError(m_controller->error());
    } else {
        m_controller->connectToDevice();
    }
    // Taken before suspending: if this object is destroyed during the wait, the destructor
    // completes the waiter, and the coroutine must return without touching members.
    QPointer self(this);
    auto result = co_await waiter->wait(connectTimeout);
    if (!self) {
        co_return BleStatus::failure(QStringLiteral("connection closed"));
    }
    // Cleared only while the member still holds this attempt's waiter.
    if (m_connectWaiter == waiter) {
        m_connectWaiter.reset();
    }
    // On timeout the controller is told to abandon the attempt, and the state is set back to
    // Disconnected so the device does not stay in Connecting.
    if (!result) {
        m_controller->disconnectFromDevice();
        setState(BleCentral::DeviceState::Disconnected);
        co_return BleStatus::failure(QStringLiteral("connection attempt timed out"));
    }
    co_return *result;
}

QCoro::Task<BleStatus> QtBleConnection::disconnectFromDevice()
{
    // Having no controller, or already being disconnected, counts as success.
    if (!m_controller || m_state == BleCentral::DeviceState::Disconnected) {
        co_return BleStatus::success();
    }
    auto waiter = BlePendingResult<BleStatus>::create();
    m_disconnectWaiter = waiter;
    setState(BleCentral::DeviceState::Disconnecting);
    m_controller->disconnectFromDevice();
    // If the controller is already unconnected, the cleanup runs at once; failEverything inside it
    // completes the waiter just created, with success.
    if (m_controller->state() == QLowEnergyController::UnconnectedState) {
        onDisconnected();
    }
    QPointer self(this);
    auto result = co_await waiter->wait(disconnectTimeout);
    // On timeout the local cleanup runs anyway, so disconnecting always reports success, whether
    // or not the radio confirmed it.
    if (self && !result) {
        onDisconnected();
    }
    co_return BleStatus::success();
}

void QtBleConnection::onControllerError(QLowEnergyController::Error error)
{
    if (error == QLowEnergyController::NoError) {
        return;
    }
    const QString message = controllerError();
    // A running connect or discovery fails with the controller's error text. The other waiters
    // fail only if the controller has dropped to unconnected, through onDisconnected.
    if (m_connectWaiter) {
        m_connectWaiter->complete(BleStatus::failure(message));
    }
    if (m_discoveryWaiter) {
        m_discoveryWaiter->complete(BleStatus::failure(message));
    }
    if (m_controller->state() == QLowEnergyController::UnconnectedState) {
        onDisconnected();
    }
}

void QtBleConnection::onDisconnected()
{
    failEverything(QStringLiteral("device disconnected"));
    // The service objects are deleted and the cache is reset, so the next discoverServices
    // rebuilds everything from a fresh discovery.
    qDeleteAll(m_services);
    m_services.clear();
    m_servicesKnown = false;
    setState(BleCentral::DeviceState::Disconnected);
}

void QtBleConnection::failEverything(const QString& error)
{
    // Connect and discovery waiters fail. A disconnect waiter succeeds instead, since the
    // connection being gone is what it was waiting for.
    for (auto* waiter : {&m_connectWaiter, &m_discoveryWaiter}) {
        if (*waiter) {
            (*waiter)->complete(BleStatus::failure(error));
        }
    }
    if (m_disconnectWaiter) {
        m_disconnectWaiter->complete(BleStatus::success());
    }
    for (const auto& waiter : std::as_const(m_detailWaiters)) {
        waiter->complete(BleStatus::failure(error));
    }
    for (const auto& waiter : std::as_const(m_writeWaiters)) {
        waiter->complete(BleStatus::failure(error));
    }
    // The maps are emptied after every entry has been completed; the coroutines' own remove calls
    // then find nothing and do no harm.
    m_detailWaiters.clear();
    m_writeWaiters.clear();
    // A null service means no filter, so every queued read fails.
    failPendingReads(nullptr, error);
}

void QtBleConnection::failPendingReads(QLowEnergyService* service, const QString& error)
{
    std::erase_if(m_pendingReads, [&](const PendingRead& pending) {
        // With a service given, only reads of characteristics that this service has are failed;
        // the others stay queued. Example: a read error on service A leaves a queued read of a
        // characteristic of service B waiting.
        if (service && !service->characteristic(pending.characteristic).isValid()) {
            return false;
        }
        pending.waiter->complete(Result<QByteArray>::failure(error));
        return true;
    });
}

QCoro::Task<Result<QList<BleService>>> QtBleConnection::discoverServices()
{
    using Result = Result<QList<BleService>>;
    // Discovery needs a live connection. After one discovery has succeeded, later calls return the
    // cached description without using the radio.
    if (m_state != BleCentral::DeviceState::Connected) {
        co_return Result::failure(QStringLiteral("device not connected"));
    }
    if (m_servicesKnown) {
        co_return Result::success(describeServices());
    }
    if (m_discoveryWaiter) {
        co_return Result::failure(QStringLiteral("a service discovery is already running"));
    }
    auto waiter = BlePendingResult<BleStatus>::create();
    m_discoveryWaiter = waiter;
    m_controller->discoverServices();
    // Details of a service can only be asked for once the controller has finished discovery.
    QPointer self(this);
    auto listed = co_await waiter->wait(discoveryTimeout);
    if (!self) {
        co_return Result::failure(QStringLiteral("connection closed"));
    }
    m_discoveryWaiter.reset();
    // An empty result means the wait timed out; a present but failed status carries the
    // controller's error text.
    if (!listed || !listed->ok()) {
        co_return Result::failure(listed ? listed->error
                                         : QStringLiteral("service discovery timed out"));
    }
    // Services are created one at a time and their details awaited in turn. A service already
    // present from an earlier pass that failed partway is skipped, so a retry only fetches the
    // rest.
    for (const QBluetoothUuid& uuid : m_controller->services()) {
        if (m_services.contains(uuid)) {
            continue;
        }
        QLowEnergyService* service = m_controller->createServiceObject(uuid, this);
        // When createServiceObject returns null, that service is left out, and describeServices
        // skips it too.
        if (!service) {
            continue;
        }
        // Registered and watched before its details are requested, so the state signal can reach
        // the detail waiter.
        m_services.insert(uuid, service);
        watchService(service);
        const BleStatus details = co_await discoverDetails(service);
        if (!self) {
            co_return Result::failure(QStringLiteral("connection closed"));
        }
        // The first service whose details fail ends the whole discovery with that error, and
        // m_servicesKnown stays false.
        if (!details.ok()) {
            co_return Result::failure(details.error);
        }
    }
    m_servicesKnown = true;
    co_return Result::success(describeServices());
}

void QtBleConnection::watchService(QLowEnergyService* service)
{
    connect(service, &QLowEnergyService::stateChanged, this,
            [this, service](QLowEnergyService::ServiceState state) {
                // Both end states of detail discovery complete the waiter. take removes the
                // waiter, so later state changes complete nothing.
                if (state == QLowEnergyService::RemoteServiceDiscovered ||
                    state == QLowEnergyService::InvalidService) {
                    if (auto waiter = m_detailWaiters.take(service)) {
                        waiter->complete(
                            state == QLowEnergyService::RemoteServiceDiscovered
                                ? BleStatus::success()
                                : BleStatus::failure(QStringLiteral("service became invalid")));
                    }
                }
            });
    connect(service, &QLowEnergyService::characteristicRead, this,
            [this](const QLowEnergyCharacteristic& info, const QByteArray& value) {
                // The answer completes the oldest queued read with the same characteristic UUID,
                // so two reads of one characteristic resolve in the order they were asked. An
                // answer with no queued read is ignored.
                auto it = std::find_if(m_pendingReads.begin(), m_pendingReads.end(),
                                       [&](const PendingRead& pending) {
                                           return pending.characteristic == info.uuid();
                                       });
                if (it != m_pendingReads.end()) {
                    it->waiter->complete(Result<QByteArray>::success(value));
                    m_pendingReads.erase(it);
                }
            });
    // At most one acknowledged write per service is allowed (write refuses a second), so this
    // signal completes that service's only write waiter.
    connect(service, &QLowEnergyService::characteristicWritten, this, [this, service] {
        if (auto waiter = m_writeWaiters.take(service)) {
            waiter->complete(BleStatus::success());
        }
    });
    connect(service, &QLowEnergyService::errorOccurred, this,
            [this, service](QLowEnergyService::ServiceError error) {
                // The message carries only the enum's numeric value.
                const QString message =
                    QStringLiteral("service error %1").arg(static_cast<int>(error));
                if (auto waiter = m_detailWaiters.take(service)) {
                    waiter->complete(BleStatus::failure(message));
                }
                if (auto waiter = m_writeWaiters.take(service)) {
                    waiter->complete(BleStatus::failure(message));
                }
                // Only read-related errors fail queued reads, and only reads of characteristics
                // that belong to this service.
                if (error == QLowEnergyService::CharacteristicReadError ||
                    error == QLowEnergyService::OperationError) {
                    failPendingReads(service, message);
                }
            });
}

QCoro::Task<BleStatus> QtBleConnection::discoverDetails(QLowEnergyService* service)
{
    auto waiter = BlePendingResult<BleStatus>::create();
    m_detailWaiters.insert(service, waiter);
    // Values are skipped, because describeServices only needs each characteristic's UUID and
    // properties.
    service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
    QPointer self(this);
    auto result = co_await waiter->wait(discoveryTimeout);
    // Removed only if this object still exists; the state or error handler may already have taken
    // the entry.
    if (self) {
        m_detailWaiters.remove(service);
    }
    co_return result ? *result : BleStatus::failure(QStringLiteral("service details timed out"));
}

QList<BleService> QtBleConnection::describeServices() const
{
    QList<BleService> services;
    const QString& deviceId = m_deviceId;
    // Follows the controller's service order and skips UUIDs that have no service object here.
    for (const QBluetoothUuid& uuid : m_controller->services()) {
        const QLowEnergyService* service = m_services.value(uuid);
        if (!service) {
            continue;
        }
        BleService described{deviceId, service->serviceUuid(), {}};
        for (const QLowEnergyCharacteristic& c : service->characteristics()) {
            const auto props = c.properties();
            described.characteristics.append(
                {deviceId, service->serviceUuid(), c.uuid(),
                 props.testFlag(QLowEnergyCharacteristic::Read),
                 props.testFlag(QLowEnergyCharacteristic::Write),
                 props.testFlag(QLowEnergyCharacteristic::WriteNoResponse)});
        }
        services.append(described);
    }
    return services;
}

QLowEnergyService* QtBleConnection::serviceFor(const BleCharacteristic& characteristic) const
{
    // Null when the service was never discovered or has been discarded on disconnect; read and
    // write treat that as unavailable.
    return m_services.value(QBluetoothUuid(characteristic.serviceUuid));
}

QCoro::Task<Result<QByteArray>> QtBleConnection::read(BleCharacteristic characteristic)
{
    using Result = Result<QByteArray>;
    QLowEnergyService* service = serviceFor(characteristic);
    if (m_state != BleCentral::DeviceState::Connected || !service) {
        co_return Result::failure(QStringLiteral("characteristic not available"));
    }
    const QLowEnergyCharacteristic c = service->characteristic(QBluetoothUuid(characteristic.uuid));
    if (!c.isValid()) {
        co_return Result::failure(QStringLiteral("characteristic not found"));
    }
    auto waiter = BlePendingResult<Result>::create();
    // The read is queued before the request is sent, so the characteristicRead answer always finds
    // its entry.
    m_pendingReads.push_back({c.uuid(), waiter});
    service->readCharacteristic(c);
    // A read that times out keeps its place: the radio answers each read in turn, and its late
    // value must complete this finished waiter (and so be dropped), not the next read's.
    auto result = co_await waiter->wait(operationTimeout);
    co_return result ? *result : Result::failure(QStringLiteral("read timed out"));
}

QCoro::Task<BleStatus> QtBleConnection::write(BleCharacteristic characteristic, QByteArray value)
{
    QLowEnergyService* service = serviceFor(characteristic);
    if (m_state != BleCentral::DeviceState::Connected || !service) {
        co_return BleStatus::failure(QStringLiteral("characteristic not available"));
    }
    const QLowEnergyCharacteristic c = service->characteristic(QBluetoothUuid(characteristic.uuid));
    const auto props = c.properties();
    // Write-without-response is used whenever the characteristic offers it, even if acknowledged
    // writes are also offered. Success here only means the request was handed to the service.
    if (props.testFlag(QLowEnergyCharacteristic::WriteNoResponse)) {
        // Nothing acknowledges such a write; the service's error is sticky and may be older.
        service->writeCharacteristic(c, value, QLowEnergyService::WriteWithoutResponse);
        co_return BleStatus::success();
    }
    // A characteristic with neither write flag is refused. So is a write while another
    // acknowledged write is running on the same service, because acknowledgements are matched per
    // service, not per characteristic.
    if (!props.testFlag(QLowEnergyCharacteristic::Write) || m_writeWaiters.contains(service)) {
        co_return BleStatus::failure(QStringLiteral("characteristic not writable now"));
    }
    // The characteristic only takes acknowledged writes: wait for the acknowledgement.
    auto waiter = BlePendingResult<BleStatus>::create();
    m_writeWaiters.insert(service, waiter);
    service->writeCharacteristic(c, value, QLowEnergyService::WriteWithResponse);
    QPointer self(this);
    auto result = co_await waiter->wait(operationTimeout);
    // Removed only if this object still exists; the written or error handler may already have
    // taken the entry.
    if (self) {
        m_writeWaiters.remove(service);
    }
    co_return result ? *result : BleStatus::failure(QStringLiteral("write timed out"));
}

#include "moc_QtBleConnection.cpp"
