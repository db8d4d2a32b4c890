#pragma once

#include "platform/Platform.h"
#include "service/ReadingWrites.h"
#include "service/RepositoryFactory.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class LocalStore;
class MessageSink;
class PreferencesStore;
class SessionValues;
class ZWDialogCubit;
class ZWUebernahmeCubit;

// The take-over button area of the reading screen: one per screen. It keeps the
// screen's flags (pending, no-notice), decides whether the button is shown, and runs the press,
// the notice choice and the submission.
class ZWUebernahmeFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    // The store holds the opened property as waiting for take-over.
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    // The notice is skipped (copy of the dialog flag / preference "zwDialog").
    Q_PROPERTY(bool noNotice READ noNotice NOTIFY changed)
    // Show "Ablesewerte in Abrechnung übernehmen": not a tenant, and the holder's state is true
    // or the pending flag is set.
    Q_PROPERTY(bool buttonShown READ buttonShown NOTIFY changed)
    // False for tenants: the area is not built at all.
    Q_PROPERTY(bool areaShown READ areaShown NOTIFY changed)
    // A submission is running.
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    // Texts of the notice dialog.
    Q_PROPERTY(QString noticeText READ noticeText CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
public:
    static constexpr const char* buttonLabel = "Ablesewerte in Abrechnung übernehmen";
    static constexpr const char* offlineMessage =
        "Prüfen Sie Ihre Internetverbindung under versuchen Sie es erneut.";

    ZWUebernahmeFlow(RepositoryFactory repositories, LocalStore& store,
                     PreferencesStore& preferences, MessageSink& messages, SessionValues& session,
                     PlatformFlags platform, ZWUebernahmeCubit* zwUebernahme,
                     ZWDialogCubit* zwDialog, QObject* parent = nullptr);

    bool pending() const { return m_pending; }
    bool noNotice() const { return m_noNotice; }
    bool buttonShown() const;
    bool areaShown() const;
    bool submitting() const { return m_submitting; }
    QString noticeText() const;
    QString confirmLabel() const;
    // What holds the take-over back: how many readings of the property are unsent, how many of
    // them the service refused or wait for another login, and what the reader must do.
    static QString waitingText(const ReadingWrites::UnsentReadings& unsent);

    // Opening the reading screen: reads "zwDialog" into noNotice, takes the opened property
    // ("lsNr") as the one this screen takes over, and asks the store whether it waits.
    Q_INVOKABLE void prepare();
    // The button: checks the connection (offline: info toast, nothing sent); with noNotice
    // submits at once, otherwise emits noticeRequested for the dialog.
    Q_INVOKABLE void press() { pressTask(); }
    QCoro::Task<> pressTask();
    // The dialog's checkbox "Info nicht mehr anzeigen": writes "zwDialog", passes the value to
    // ZWDialogCubit and updates noNotice.
    Q_INVOKABLE void setNoNotice(bool noNotice);
    // The dialog's confirm button: starts the submission (not awaited); close the dialog.
    Q_INVOKABLE void confirm() { submit(); }
    // The submission: button state false; a resubmission pass of the offline queue; while
    // readings of the property are still queued or under way, readingsWaiting (an info toast
    // when the screen is gone) and no request;
    // otherwise the take-over request; accepted -> the property leaves the store's pending list
    // and pending is cleared; otherwise the button state is true again.
    QCoro::Task<> submit();

signals:
    void changed();
    // Show the notice dialog (noticeText, checkbox bound to noNotice, confirmLabel, "Abbrechen").
    void noticeRequested();
    // Readings of the property hold the take-over back: show `text` and offer the queue view
    // for that property.
    void readingsWaiting(const QString& text, const QString& lsNr);

private:
    RepositoryFactory m_repositories;
    LocalStore& m_store;
    PreferencesStore& m_preferences;
    MessageSink& m_messages;
    SessionValues& m_session;
    PlatformFlags m_platform;
    QPointer<ZWUebernahmeCubit> m_zwUebernahme;
    QPointer<ZWDialogCubit> m_zwDialog;
    QString m_lsNr;
    bool m_pending = false;
    bool m_noNotice = false;
    bool m_submitting = false;
};
