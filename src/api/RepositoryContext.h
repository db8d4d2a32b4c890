#pragma once

#include "api/ServiceSettings.h"

#include <functional>

class AppGlobals;
class Connectivity;
class LocalStore;
class PreferencesStore;
class QNetworkAccessManager;
class ResubmissionGate;
class WriteLane;

// What every API client works with; built once by the composition root (or a test) and
// handed to each fresh Repository.
struct RepositoryContext
{
    ServiceSettings settings;
    QNetworkAccessManager* network = nullptr;
    Connectivity* connectivity = nullptr;
    PreferencesStore* preferences = nullptr;
    LocalStore* store = nullptr;
    AppGlobals* globals = nullptr;
    ResubmissionGate* resubmission = nullptr;
    WriteLane* writeLane = nullptr;
    // Ends the session locally and on the service; started, not awaited.
    std::function<void()> closeSession;
};
