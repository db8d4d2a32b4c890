/*
 * Builds on ServiceHolder, a base constructed first, so the service's base URL and temporary
 * directory exist before ClientStack is set up with them. logIn asks the service for a session id
 * and opens it. writableMeters walks the property, flat and meter lists through one fresh
 * Repository, and requestsTo filters the service's request log by path prefix.
 */
#include "RepositoryHarness.h"

#include "preferences/PrefKeys.h"

#include <qcoro/qcorotask.h>

RepositoryHarness::RepositoryHarness(QStringList serviceArguments, int transferTimeoutMs)
    : ServiceHolder(std::move(serviceArguments)),
      ClientStack(service.baseUrl(), dir.path(), transferTimeoutMs)
{}

bool RepositoryHarness::logIn(const char* login, const char* password)
{
    // An empty id from the service makes openSession return false.
    return openSession(login, service.login(login, password));
}

std::vector<RepositoryHarness::Meter> RepositoryHarness::writableMeters(std::size_t wanted)
{
    std::vector<Meter> meters;
    auto client = repository();
    const auto properties = QCoro::waitFor(client->getLSListe("", true)).list;
    // A missing list is walked as empty.
    for (const auto& property : properties ? properties->ls : std::vector<LSModel>{}) {
        // The property number is stored in the preferences before its flats are fetched.
        prefs->setString(PrefKey::lsNr, *property.nr);
        const auto flats = QCoro::waitFor(client->getWohnungen(*property.nr, true)).list;
        for (const auto& flat : flats ? flats->wohnung : std::vector<WohnungModel>{}) {
            const auto list = QCoro::waitFor(client->getZaehler(*flat.ident, true)).list;
            for (const auto& meter : list ? list->zaehler : std::vector<ZaehlerModel>{}) {
                meters.push_back({*property.nr, *meter.ident});
                // Returns once wanted meters are gathered, or fewer if the lists run out; with
                // wanted 0 the size never matches after a push, so every meter is gathered.
                if (meters.size() == wanted) {
                    return meters;
                }
            }
        }
    }
    return meters;
}

nlohmann::ordered_json RepositoryHarness::requestsTo(const QString& prefix)
{
    nlohmann::ordered_json matching = nlohmann::ordered_json::array();
    for (const auto& entry : service.requests()) {
        // An entry without a path reads as "", which matches only an empty prefix.
        if (QString::fromStdString(entry.value("path", "")).startsWith(prefix)) {
            matching.push_back(entry);
        }
    }
    return matching;
}
