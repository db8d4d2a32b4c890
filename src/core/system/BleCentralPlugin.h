#pragma once

#include "system/BleCentral.h"

#include <QtPlugin>

#include <memory>

// A module the host loads at run time that makes a Bluetooth LE central in place of the
// radio's: the simulated box, which the program itself never contains.
class BleCentralPlugin
{
public:
    virtual ~BleCentralPlugin() = default;
    virtual std::unique_ptr<BleCentral> makeCentral() = 0;
};

#define BleCentralPlugin_iid "de.zelvora.field.BleCentralPlugin/1.0"
Q_DECLARE_INTERFACE(BleCentralPlugin, BleCentralPlugin_iid)
