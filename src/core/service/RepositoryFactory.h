#pragma once

#include <functional>
#include <memory>

class Repository;

// Makes a fresh API client. State machines ask for one per event, so that each query uses the
// endpoints of the meter kind opened last (Repository reads isZaehlerView when it is made).
using RepositoryFactory = std::function<std::unique_ptr<Repository>()>;
