#pragma once

#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "service/ListAnswer.h"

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

// Whom a query serves. The screens leave it empty: the property is the opened one in the
// preferences, and the read marks of the opened lists follow the answer. A preparation names
// the property and updates the marks itself.
struct QueryScope
{
    std::optional<QString> lsNr;
    bool updatesOpenedMarks = true;
    // Each query first checks the session with the service; a caller that checked it for a
    // run of queries skips that request.
    bool checksSession = true;
};

// The list queries, served from the cache in the local store when offline or not asked to
// refresh, and the property queries that are never cached. Each list fetched is cached with
// the time it was fetched.
class ListQueries
{
public:
    enum class ListKind { LS, Wohnung, Zaehler, LSZaehler, ZW };

    ListQueries(ServiceLink& link, SessionClient& session);

    QCoro::Task<ListAnswer<LSResponse>> getLSListe(QString filter, bool refresh);
    QCoro::Task<ListAnswer<WohnungResponse>> getWohnungen(QString lsNr, bool refresh,
                                                          QueryScope scope = {});
    QCoro::Task<ListAnswer<ZaehlerResponse>> getZaehler(QString identWohnung, bool refresh,
                                                        QueryScope scope = {});
    QCoro::Task<ListAnswer<LSZaehlerResponse>> getLSZaehler(QString lsNr, bool refresh,
                                                            QueryScope scope = {});
    QCoro::Task<ListAnswer<ZaehlerWertResponse>>
    getListeZaehlerWerte(QString identZaehler, bool refresh, QueryScope scope = {});
    QCoro::Task<ListAnswer<ZaehlerWertResponse>>
    getListeZaehlerLSWerte(QString identZaehler, bool refresh, QueryScope scope = {});
    // The meter's valid period from the service; the one it gave last when it cannot be asked.
    QCoro::Task<std::optional<nlohmann::ordered_json>> getGueltigerZeitraum(QString identZaehler,
                                                                            QueryScope scope = {});
    // Asks the service for the meter's valid period and keeps it; false when the service could
    // not be asked or gave none.
    QCoro::Task<bool> refreshValidPeriod(QString identZaehler, QueryScope scope = {});
    // The meter's valid period (first and last day) as the service gave it last, without
    // asking it; none when unknown or unreadable.
    std::optional<std::pair<QDate, QDate>> knownValidPeriod(const QString& identZaehler);
    // [GUID, true] or [message, false]; ["offline", false] without a connection.
    QCoro::Task<std::pair<QString, bool>> lsGUID(QString lsNr);
    QCoro::Task<std::optional<DatenpunktResponse>> getDatenpunkt(QString id);

private:
    // A period the service gave, none when it gave none; `reached` false when it could not be
    // asked at all.
    struct PeriodAnswer
    {
        std::optional<nlohmann::ordered_json> period;
        bool reached = false;
    };

    template <class T>
    QCoro::Task<ListAnswer<T>> helperListResponse(nlohmann::ordered_json body, QString key,
                                                  QUrl url, ListKind kind, bool refresh,
                                                  QueryScope scope);
    void runCompletionUpdate(ListKind kind);
    void recordFetchTime(const QString& cacheKey);
    QString lsNrOf(const QueryScope& scope) const;
    // The two reading queries share the view's endpoint and differ only in the cache key.
    QCoro::Task<ListAnswer<ZaehlerWertResponse>>
    readingList(QString identZaehler, QString cachePrefix, bool refresh, QueryScope scope);
    QCoro::Task<PeriodAnswer> askValidPeriod(QString identZaehler, QueryScope scope);
    // The meter's valid period as the service gave it last, for when it cannot be asked.
    void keepValidPeriod(const QString& cacheKey, const nlohmann::ordered_json& period);
    std::optional<nlohmann::ordered_json> cachedValidPeriod(const QString& cacheKey);

    ServiceLink& m_link;
    SessionClient& m_session;
};
