/*
 * Each call hands the host a new simulated central that the caller owns.
 */
#include "SimulatedBoxPlugin.h"

#include "SimulatedBoxCentral.h"

std::unique_ptr<BleCentral> SimulatedBoxPlugin::makeCentral()
{
    return std::make_unique<SimulatedBoxCentral>();
}
