#pragma once

#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

class ServiceLink;
class SessionClient;

// The list queries, served from the cache in the local store when offline or not asked to
// refresh, and the property queries that are never cached.
class ListQueries
{
public:
    enum class ListKind { LS, Wohnung, Zaehler, LSZaehler, ZW };

    ListQueries(ServiceLink& link, SessionClient& session);

    QCoro::Task<std::shared_ptr<LSResponse>> getLSListe(QString filter, bool refresh);
    QCoro::Task<std::shared_ptr<WohnungResponse>> getWohnungen(QString lsNr, bool refresh);
    QCoro::Task<std::shared_ptr<ZaehlerResponse>> getZaehler(QString identWohnung, bool refresh);
    QCoro::Task<std::shared_ptr<LSZaehlerResponse>> getLSZaehler(QString lsNr, bool refresh);
    QCoro::Task<std::shared_ptr<ZaehlerWertResponse>> getListeZaehlerWerte(QString identZaehler,
                                                                           bool refresh);
    QCoro::Task<std::shared_ptr<ZaehlerWertResponse>> getListeZaehlerLSWerte(QString identZaehler,
                                                                             bool refresh);
    QCoro::Task<std::optional<nlohmann::ordered_json>> getGueltigerZeitraum(QString identZaehler);
    // The meter's valid period (first and last day) as the service gave it last, without
    // asking it; none when unknown or unreadable.
    std::optional<std::pair<QDate, QDate>> knownValidPeriod(const QString& identZaehler);
    // [GUID, true] or [message, false]; ["offline", false] without a connection.
    QCoro::Task<std::pair<QString, bool>> lsGUID(QString lsNr);
    QCoro::Task<std::optional<DatenpunktResponse>> getDatenpunkt(QString id);

private:
    template <class T>
    QCoro::Task<std::shared_ptr<T>> helperListResponse(nlohmann::ordered_json body, QString key,
                                                       QUrl url, ListKind kind, bool refresh);
    void runCompletionUpdate(ListKind kind);
    // The two reading queries share the view's endpoint and differ only in the cache key.
    QCoro::Task<std::shared_ptr<ZaehlerWertResponse>>
    readingList(QString identZaehler, QString cachePrefix, bool refresh);
    // The meter's valid period as the service gave it last, for when it cannot be asked.
    void keepValidPeriod(const QString& cacheKey, const nlohmann::ordered_json& period);
    std::optional<nlohmann::ordered_json> cachedValidPeriod(const QString& cacheKey);

    ServiceLink& m_link;
    SessionClient& m_session;
};
