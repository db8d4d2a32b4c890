/*
 * Follows one device's state from the central and derives the button's label, icon, color and
 * enabled flag from it. changed is emitted only when this device's state really differs. activate
 * disconnects straight away while connected, queues a connect followed by an MTU request while
 * disconnected, and does nothing in any other state.
 */
#include "views/box/bloc/BleConnectionButtonState.h"

#include "box/BoxConstants.h"

#include <QDebug>

using State = BleCentral::DeviceState;

namespace {
// Takes a guarded copy of the central, so the call is skipped when the central is already gone.
QCoro::Task<> runDisconnect(QPointer<BleCentral> central, QString deviceId)
{
    if (central) {
        co_await central->disconnectDevice(deviceId);
    }
}
} // namespace

BleConnectionButtonState::BleConnectionButtonState(BleCentral* central, QString deviceId,
                                                   QObject* parent)
    : QObject(parent), m_central(central), m_deviceId(std::move(deviceId))
{
    // Without a central the state stays Connecting, so the button is disabled and activate returns
    // early.
    if (!central) {
        return;
    }
    m_state = central->deviceState(m_deviceId);
    connect(central, &BleCentral::deviceStateChanged, this,
            [this](const QString& changedId, State state) {
                // Ignores other devices and repeats of the current state.
                if (changedId == m_deviceId && state != m_state) {
                    m_state = state;
                    emit changed();
                }
            });
}

QString BleConnectionButtonState::label() const
{
    switch (m_state) {
    case State::Connected:
        return QStringLiteral("Trennen");
    case State::Disconnected:
        return QStringLiteral("Verbinden");
    default:
        // Any other state shows its name in upper case.
        return BleCentral::deviceStateName(m_state).toUpper();
    }
}

QString BleConnectionButtonState::iconName() const
{
    return m_state == State::Connected ? QStringLiteral("bluetooth_connected")
                                       : QStringLiteral("bluetooth_disabled");
}

QColor BleConnectionButtonState::color() const
{
    return m_state == State::Connected ? QColor::fromRgba(0xFF4CAF50u)
                                       : QColor::fromRgba(0xFFF44336u);
}

bool BleConnectionButtonState::enabled() const
{
    // Only the two settled states take a tap, which matches the cases activate acts on.
    return m_state == State::Connected || m_state == State::Disconnected;
}

void BleConnectionButtonState::activate()
{
    if (!m_central) {
        return;
    }
    if (m_state == State::Connected) {
        // The disconnect is not queued; it starts at once and nothing waits for its result.
        runDisconnect(m_central, m_deviceId);
        return;
    }
    if (m_state != State::Disconnected) {
        return;
    }
    // The queue outlives no button: a job still waiting when the button goes is dropped, and
    // the running one holds only what it copied.
    m_queue.add([central = m_central, deviceId = m_deviceId]() -> QCoro::Task<> {
        if (!central) {
            co_return;
        }
        const BleStatus connected = co_await central->connectDevice(deviceId);
        // The central is checked again because it may have been destroyed while the connect was
        // awaited.
        if (!central || !connected.ok()) {
            co_return;
        }
        const auto mtu = co_await central->requestMtu(deviceId, BoxLink::maxMTU);
        // A failed MTU request is only logged; the connection stays.
        if (!mtu.ok()) {
            qWarning().noquote() << "MTU request failed:" << mtu.error;
        }
    });
}

#include "moc_BleConnectionButtonState.cpp"
