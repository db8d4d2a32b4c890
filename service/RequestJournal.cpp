#include "RequestJournal.h"

#include "JsonFields.h"
#include "ServiceRequest.h"

void RequestJournal::record(const ServiceRequest& request, const QString& shownPath, int status,
                            const char* fault)
{
    Json body = request.json;
    if (body.is_object() && body.contains("Passwort"))
        body["Passwort"] = "***";
    Json entry = {{"method", request.methodName()},
                  {"path", JsonFields::utf8(shownPath)},
                  {"body", std::move(body)},
                  {"bodySize", request.body.size()},
                  {"status", status},
                  {"fault", fault ? Json(fault) : Json(nullptr)}};
    m_entries.push_back(std::move(entry));
    if (m_entries.size() > capacity)
        m_entries.pop_front();
}

RequestJournal::Json RequestJournal::entries() const
{
    Json list = Json::array();
    for (const Json& entry : m_entries)
        list.push_back(entry);
    return list;
}
