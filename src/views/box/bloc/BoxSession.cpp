/*
 * Builds one box's session: the protocol and the link holders live here as members and are lent to
 * screens by address through services(). The protocol's failed commands go to the message sink,
 * and the radio's disconnect of this device resets the connection and MTU holders.
 */
#include "views/box/bloc/BoxSession.h"

#include "service/MessageSink.h"

BoxSession::BoxSession(BleCentral* central, QString deviceId, BoxProtocolTiming timing,
                       Clock& clock, MessageSink* messages, QObject* parent)
    : QObject(parent), m_deviceId(std::move(deviceId)), m_protocol(central, timing, clock)
{
    m_connected.mirrorInto(m_protocol);
    if (messages) {
        connect(&m_protocol, &BoxProtocol::commandFailed, this,
                [messages](const QString& text) { messages->showErrorToast(text); });
    }
    if (central) {
        connect(central, &BleCentral::deviceStateChanged, this,
                [this](const QString& id, BleCentral::DeviceState state) {
                    // Changes of other devices, and states other than Disconnected, leave both
                    // holders as they are.
                    if (id == m_deviceId && state == BleCentral::DeviceState::Disconnected) {
                        m_connected.updateBLEConnection(false);
                        m_mtu.updateMTU(false);
                    }
                });
    }
}

BoxScreenServices BoxSession::services(BoxScreenServices shared)
{
    // Only the session's own fields are filled in; radio, messages, scanner, clock and isIOS pass
    // through as given.
    shared.protocol = &m_protocol;
    shared.connected = &m_connected;
    shared.mtu = &m_mtu;
    shared.requestRunning = &m_requestRunning;
    shared.scanning = &m_scanning;
    shared.hinweis = &m_hinweis;
    return shared;
}

#include "moc_BoxSession.cpp"
