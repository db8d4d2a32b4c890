/*
 * Tracks the Bluetooth adapter's state for the box root screens. changed re-emits the central's
 * adapter signal, and isOn and offText read the current state each time they are asked.
 * scanBriefly starts a short scan without waiting for it. The central is held as a QPointer, so a
 * central that is null or already destroyed reads as not on and as Unknown.
 */
#include "views/bluetooth/bloc/BluetoothAdapterState.h"

namespace {
QCoro::Task<> runScan(QPointer<BleCentral> central, std::chrono::milliseconds timeout)
{
    // Checked before the scan starts; without a central the task ends at once.
    if (central) {
        co_await central->startScan(timeout);
    }
}
} // namespace

BluetoothAdapterState::BluetoothAdapterState(BleCentral* central, QObject* parent)
    : QObject(parent), m_central(central)
{
    if (central) {
        connect(central, &BleCentral::adapterStateChanged, this, &BluetoothAdapterState::changed);
    }
}

bool BluetoothAdapterState::isOn() const
{
    return m_central && m_central->adapterState() == BleCentral::AdapterState::On;
}

QString BluetoothAdapterState::stateWord(BleCentral::AdapterState state)
{
    using State = BleCentral::AdapterState;
    switch (state) {
    case State::Off:
    case State::TurningOff:
        // Transitional states are reported by where they are heading: TurningOff reads as "aus",
        // TurningOn as "an".
        return QStringLiteral("aus");
    case State::On:
    case State::TurningOn:
        return QStringLiteral("an");
    default:
        // offText handles Unavailable, Unauthorized and Unknown itself before it falls back to
        // this word.
        return {};
    }
}

QString BluetoothAdapterState::offText() const
{
    using State = BleCentral::AdapterState;
    // Without a central the state counts as Unknown, so the text says the adapter is being
    // checked.
    const auto state = m_central ? m_central->adapterState() : State::Unknown;
    switch (state) {
    case State::Unavailable:
        return QStringLiteral("Kein Bluetooth Adapter gefunden.");
    case State::Unauthorized:
        return QStringLiteral("Bluetooth ist für Zelvora nicht erlaubt.");
    case State::Unknown:
        return QStringLiteral("Bluetooth Adapter wird geprüft.");
    default:
        return QStringLiteral("Bluetooth Adapter ist ") + stateWord(state) + QLatin1Char('.');
    }
}

void BluetoothAdapterState::scanBriefly()
{
    // The returned task is discarded, so this returns at once and the central reports the scan on
    // its own signals.
    runScan(m_central, offScreenScan);
}

#include "moc_BluetoothAdapterState.cpp"
