#pragma once

#include "common/Result.h"
#include "records/AccountModel.h"
#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "service/LoginOutcome.h"
#include "service/ReadingWrite.h"
#include "service/RepositoryContext.h"
#include "service/ServiceHttp.h"
#include "service/WriteResult.h"
#include "store/StoreValue.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ListBox;
class ServiceAnswer;
struct WriteVerdict;

// The one way to the property-management service. Cheap to create: screens and state machines
// make a fresh one per use. It holds no session of its own and reads the credentials from the
// preferences for every request.
class Repository
{
public:
    enum class ListKind { LS, Wohnung, Zaehler, LSZaehler, ZW };

    struct Credentials
    {
        std::optional<QString> sessionId;
        std::optional<QString> loginname;
    };

    explicit Repository(const RepositoryContext& context);
    // The endpoints of a view chosen by the caller instead of the one opened at construction:
    // an event sent for one view must not be answered from the other.
    void setZaehlerView(bool isZaehler);

    // Connectivity and session.
    Credentials getLoginCredentials() const;
    QCoro::Task<bool> checkConnection();
    QCoro::Task<bool> checkSession();
    QCoro::Task<bool> deleteSession();
    std::optional<bool> lastSessionCheck() const { return m_lastSessionCheck; }

    // Session operations.
    QCoro::Task<LoginOutcome> login(QString login, QString passwort, bool showError);
    QCoro::Task<Result<qint64>> getMinVersion();
    QCoro::Task<Result<AccountModel>> getAccountInfo();

    // List queries, served from the cache when offline or not asked to refresh.
    QCoro::Task<std::shared_ptr<LSResponse>> getLSListe(QString filter, bool refresh);
    QCoro::Task<std::shared_ptr<WohnungResponse>> getWohnungen(QString lsNr, bool refresh);
    QCoro::Task<std::shared_ptr<ZaehlerResponse>> getZaehler(QString identWohnung, bool refresh);
    QCoro::Task<std::shared_ptr<LSZaehlerResponse>> getLSZaehler(QString lsNr, bool refresh);
    QCoro::Task<std::shared_ptr<ZaehlerWertResponse>> getListeZaehlerWerte(QString identZaehler,
                                                                           bool refresh);
    QCoro::Task<std::shared_ptr<ZaehlerWertResponse>> getListeZaehlerLSWerte(QString identZaehler,
                                                                             bool refresh);
    QCoro::Task<std::optional<nlohmann::ordered_json>> getGueltigerZeitraum(QString identZaehler);
    // [GUID, true] or [message, false]; ["offline", false] without a connection.
    QCoro::Task<std::pair<QString, bool>> lsGUID(QString lsNr);
    QCoro::Task<std::optional<DatenpunktResponse>> getDatenpunkt(QString id);

    // Writes of readings and the offline queue. The write is journalled before the first
    // wait, so a press survives a kill at any later moment.
    QCoro::Task<WriteResult> writeReading(ReadingWrite write);
    // The same for the opened meter view, property and login as they are at the call.
    QCoro::Task<bool> saveZW(QString identZaehler, QString datum, double wert);
    QCoro::Task<bool> deleteZW(QString identZaehler, QString datum);
    ReadingWrite currentWrite(const QString& identZaehler, const QString& datum) const;
    // sequence: the save order of the press (a fresh one when absent).
    void savePostInOfflineDB(ListBox& queue, const std::shared_ptr<ZaehlerWertResponse>& cachedList,
                             const QString& identZaehler, const QString& datum, double wert,
                             const StoreValue& post, std::optional<qint64> sequence);
    void saveZWUebernahemBoxLS(const QString& lsNr);
    int savedZaehlerWerte();
    // True when posts of the property wait in the queue or are under way.
    bool hasUnsentReadings(const QString& lsNr);
    // One resubmission pass; a pass started while another runs ends at once. The number of
    // posts still waiting when the pass went through to its end, nothing when it stopped early.
    QCoro::Task<std::optional<int>> checkForConnectionAndTrySubmit();
    QCoro::Task<std::optional<bool>> uebernahmeZaehlerwerte(QString lsNr);
    QCoro::Task<std::optional<bool>> vBoxUpload(DatenpunktModel datenpunkt, QString dataFile);

private:
    struct QueuedPost
    {
        qint64 id;
        qint64 sequence;
        StoreValue post;
    };
    enum class Resend { Accepted, Refused, Failed };

    template <class T>
    QCoro::Task<std::shared_ptr<T>> helperListResponse(nlohmann::ordered_json body, QString key,
                                                       QUrl url, ListKind kind, bool refresh);
    void runCompletionUpdate(ListKind kind);
    // The two reading queries share the view's endpoint and differ only in the cache key.
    QCoro::Task<std::shared_ptr<ZaehlerWertResponse>>
    readingList(QString identZaehler, QString cachePrefix, bool refresh);
    WriteResult keepForLater(const ReadingWrite& write, const StoreValue& post,
                             std::optional<qint64> sequence);
    void afterAcceptance(const ReadingWrite& write);
    void dropSupersededPosts(const QString& key, std::optional<qint64> sequence);
    std::shared_ptr<ZaehlerWertResponse> cachedReadings(const ReadingWrite& write);
    // The meter's cached readings as the service holds them after it took the write.
    void showInCachedReadings(const ReadingWrite& write);
    QUrl saveEndpoint(bool isZaehler) const;
    QString currentSessionId() const;
    QCoro::Task<Resend> httpSubmitSaved(QueuedPost queued, QString sessionId);
    QCoro::Task<bool> sessionRequest(QUrl url, bool closeOnRefusal);

    nlohmann::ordered_json sessionBody(const char* loginKey) const;
    QString preference(const char* key) const;
    QUrl endpoint(const QString& path) const;

    RepositoryContext m_context;
    ServiceHttp m_http;
    bool m_isZaehlerView;
    std::optional<bool> m_lastSessionCheck;
    QUrl m_readingListUrl;
    QUrl m_validPeriodUrl;
};
