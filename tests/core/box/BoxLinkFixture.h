#pragma once

#include "SimulatedBoxCentral.h"
#include "box/BoxProtocol.h"

#include <QList>
#include <QString>

#include <optional>

// A protocol connected to the simulated box, with the pauses shortened: the tests check what
// is written and read, not how long the box is given.
class BoxLinkFixture
{
public:
    static BoxProtocolTiming fastTiming();

    explicit BoxLinkFixture(BoxProtocolTiming timing = fastTiming());
    // Waits until the radio is idle: a command that gave up may have left a read on it.
    ~BoxLinkFixture();

    SimulatedBoxCentral& central() { return m_central; }
    BoxProtocol& protocol() { return m_protocol; }
    BoxModuleState& state() { return m_protocol.state(); }
    const QList<BleService>& services() const { return m_services; }

    // Connects and discovers the box's services; false when that failed.
    bool connect();
    // Runs one command to its end.
    std::optional<QString> run(quint8 commandId, const QString& input = QString());

private:
    SimulatedBoxCentral m_central;
    BoxProtocol m_protocol;
    QList<BleService> m_services;
};
