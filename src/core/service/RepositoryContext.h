#pragma once

#include "service/ServiceSettings.h"

#include <functional>

class Connectivity;
class LocalStore;
class MessageSink;
class PreferencesStore;
class QueueLedger;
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
    MessageSink* messages = nullptr;
    // Whether the reading screens show the meter view ("Zähler") rather than the flat view, as
    // the user last chose it.
    std::function<bool()> isZaehlerView;
    ResubmissionGate* resubmission = nullptr;
    WriteLane* writeLane = nullptr;
    // What happened to each queued post; kept for the run.
    QueueLedger* queueLedger = nullptr;
    // Ends the session locally and on the service; started, not awaited.
    std::function<void()> closeSession;
};
