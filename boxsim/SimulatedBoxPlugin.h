#pragma once

#include "system/BleCentralPlugin.h"

#include <QObject>

// The simulated box as a plug-in module: the host loads it only when the start asks for the
// simulated box, so the program itself carries none of it.
class SimulatedBoxPlugin : public QObject, public BleCentralPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BleCentralPlugin_iid)
    Q_INTERFACES(BleCentralPlugin)
public:
    std::unique_ptr<BleCentral> makeCentral() override;
};
