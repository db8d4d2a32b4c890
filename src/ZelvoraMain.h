#pragma once

class PluginRegistry;
class QGuiApplication;

// The application package's entry: runs the start-up sequence with the host's plug-ins and
// then the event loop. Returns the process exit code.
int runZelvora(QGuiApplication& app, PluginRegistry& plugins);
