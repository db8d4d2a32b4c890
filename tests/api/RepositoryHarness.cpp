/*
 * Runs a ClientStack against its own reference service and adds logging in through that service
 * and filtering its received requests by path.
 */
#include "RepositoryHarness.h"

RepositoryHarness::RepositoryHarness(QStringList serviceArguments, int transferTimeoutMs)
    : ServiceHolder(std::move(serviceArguments)),
      ClientStack(service.baseUrl(), dir.path(), transferTimeoutMs)
{}

bool RepositoryHarness::logIn(const char* login, const char* password)
{
    // An empty session id from the service makes this return false.
    return openSession(login, service.login(login, password));
}

nlohmann::ordered_json RepositoryHarness::requestsTo(const QString& prefix)
{
    nlohmann::ordered_json matching = nlohmann::ordered_json::array();
    for (const auto& entry : service.requests()) {
        // Entries without "path" count as "" and so match only an empty prefix. Example:
        // "/Verbrauch" matches "/Verbrauch/SpeichernZaehlerwert".
        if (QString::fromStdString(entry.value("path", "")).startsWith(prefix)) {
            matching.push_back(entry);
        }
    }
    return matching;
}
