#pragma once

#include "service/ListQueries.h"
#include "service/MeterFileUpload.h"
#include "service/QueueResubmission.h"
#include "service/ReadingWrites.h"
#include "service/RepositoryContext.h"
#include "service/ServiceLink.h"
#include "service/SessionClient.h"

// The one way to the property-management service, under the names its callers know. Cheap to
// create: screens and state machines make a fresh one per use. It holds no session of its own
// and reads the credentials from the preferences for every request. The work is done by its
// parts: the session, the list queries, the reading writes, the queue's resubmission and the
// file upload.
class Repository
{
public:
    explicit Repository(const RepositoryContext& context);
    Repository(const Repository&) = delete;
    Repository& operator=(const Repository&) = delete;

    SessionClient& session() { return m_session; }
    ListQueries& lists() { return m_lists; }
    ReadingWrites& writes() { return m_writes; }

    // The endpoints of a view chosen by the caller instead of the one opened at construction:
    // an event sent for one view must not be answered from the other.
    void setZaehlerView(bool isZaehler) { m_link.setZaehlerView(isZaehler); }

    QCoro::Task<bool> checkConnection() { return m_session.checkConnection(); }
    QCoro::Task<LoginOutcome> login(QString login, QString passwort, bool showError)
    {
        return m_session.login(std::move(login), std::move(passwort), showError);
    }
    QCoro::Task<Result<qint64>> getMinVersion() { return m_session.getMinVersion(); }
    QCoro::Task<Result<AccountModel>> getAccountInfo() { return m_session.getAccountInfo(); }

    QCoro::Task<ListAnswer<LSResponse>> getLSListe(QString filter, bool refresh)
    {
        return m_lists.getLSListe(std::move(filter), refresh);
    }
    QCoro::Task<ListAnswer<WohnungResponse>> getWohnungen(QString lsNr, bool refresh)
    {
        return m_lists.getWohnungen(std::move(lsNr), refresh);
    }
    QCoro::Task<ListAnswer<ZaehlerResponse>> getZaehler(QString identWohnung, bool refresh)
    {
        return m_lists.getZaehler(std::move(identWohnung), refresh);
    }
    QCoro::Task<ListAnswer<LSZaehlerResponse>> getLSZaehler(QString lsNr, bool refresh)
    {
        return m_lists.getLSZaehler(std::move(lsNr), refresh);
    }
    QCoro::Task<ListAnswer<ZaehlerWertResponse>> getListeZaehlerWerte(QString identZaehler,
                                                                      bool refresh)
    {
        return m_lists.getListeZaehlerWerte(std::move(identZaehler), refresh);
    }
    QCoro::Task<ListAnswer<ZaehlerWertResponse>> getListeZaehlerLSWerte(QString identZaehler,
                                                                        bool refresh)
    {
        return m_lists.getListeZaehlerLSWerte(std::move(identZaehler), refresh);
    }
    QCoro::Task<std::optional<nlohmann::ordered_json>> getGueltigerZeitraum(QString identZaehler)
    {
        return m_lists.getGueltigerZeitraum(std::move(identZaehler));
    }
    QCoro::Task<std::pair<QString, bool>> lsGUID(QString lsNr)
    {
        return m_lists.lsGUID(std::move(lsNr));
    }
    QCoro::Task<std::optional<DatenpunktResponse>> getDatenpunkt(QString id)
    {
        return m_lists.getDatenpunkt(std::move(id));
    }

    QCoro::Task<WriteResult> writeReading(ReadingWrite write)
    {
        return m_writes.writeReading(std::move(write));
    }
    ReadingWrites::UnsentReadings unsentReadings(const QString& lsNr)
    {
        return m_writes.unsentReadings(lsNr);
    }
    QCoro::Task<std::optional<bool>> uebernahmeZaehlerwerte(QString lsNr)
    {
        return m_writes.uebernahmeZaehlerwerte(std::move(lsNr));
    }
    QCoro::Task<PassOutcome> checkForConnectionAndTrySubmit(PassOrigin origin = PassOrigin::User)
    {
        return m_resubmission.checkForConnectionAndTrySubmit(origin);
    }
    QCoro::Task<std::optional<bool>> vBoxUpload(DatenpunktModel datenpunkt, QString dataFile,
                                                MeterFileUpload::Progress progress = {})
    {
        return m_upload.vBoxUpload(std::move(datenpunkt), std::move(dataFile), std::move(progress));
    }

private:
    ServiceLink m_link;
    SessionClient m_session;
    ListQueries m_lists;
    ReadingWrites m_writes;
    QueueResubmission m_resubmission;
    MeterFileUpload m_upload;
};
