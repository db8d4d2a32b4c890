#pragma once

#include <QString>
#include <QStringList>

class PluginRegistry;

// The simulated Zelvora.Box is a plug-in module of its own, built for the demo and the tests
// only and never installed: the program carries none of it and loads it only when the start
// asks for it, never in place of a missing adapter.
namespace BoxSimulatorModule {

// The command-line flag that asks for it; ZELVORA_SIMULATED_BOX=1 asks as well.
inline constexpr const char* flag = "--simulated-box";

bool requested(const QStringList& arguments);

// Loads the module from `folder` and registers its central in place of the radio's. Answers,
// in German for whoever asked, why that failed (a build without the simulated box); empty
// when it is registered.
QString registerCentral(PluginRegistry& plugins, const QString& folder);

} // namespace BoxSimulatorModule
