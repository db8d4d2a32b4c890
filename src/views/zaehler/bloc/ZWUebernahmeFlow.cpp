/*
 * Drives the take-over button of the reading screen. prepare() loads the skip flag, the opened
 * property and its pending state. press() checks the connection and then either submits or asks
 * QML for the notice dialog, whose checkbox and confirm button reach setNoNotice() and submit().
 * Every flag notifies through the one changed() signal. The coroutines hold this object through a
 * QPointer, so a submission can finish after the screen is gone.
 */
#include "ZWUebernahmeFlow.h"

#include "completion/DetermineState.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "service/MessageSink.h"
#include "service/PostAuthor.h"
#include "service/Repository.h"
#include "store/LocalStore.h"
#include "views/shared/SessionValues.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QDebug>

ZWUebernahmeFlow::ZWUebernahmeFlow(RepositoryFactory repositories, LocalStore& store,
                                   PreferencesStore& preferences, MessageSink& messages,
                                   SessionValues& session, PlatformFlags platform,
                                   ZWUebernahmeCubit* zwUebernahme, ZWDialogCubit* zwDialog,
                                   QObject* parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_store(store),
      m_preferences(preferences), m_messages(messages), m_session(session), m_platform(platform),
      m_zwUebernahme(zwUebernahme), m_zwDialog(zwDialog)
{
    // The holder's state and the tenant flag feed buttonShown and areaShown, so both are forwarded
    // to changed() for QML to re-read them. The dialog holder is not connected; its value is read
    // on press.
    if (zwUebernahme) {
        connect(zwUebernahme, &ZWUebernahmeCubit::stateChanged, this, &ZWUebernahmeFlow::changed);
    }
    connect(&session, &SessionValues::isMieterChanged, this, &ZWUebernahmeFlow::changed);
}

bool ZWUebernahmeFlow::areaShown() const
{
    return !m_session.isMieter();
}

bool ZWUebernahmeFlow::buttonShown() const
{
    // A tenant never sees the button. Otherwise either an offered holder state or a pending
    // property from the store is enough, so the button shows even while the holder's state is
    // false.
    return areaShown() && ((m_zwUebernahme && m_zwUebernahme->state()) || m_pending);
}

QString ZWUebernahmeFlow::noticeText() const
{
    return QStringLiteral("Die Ablesewerte können einmalig am Ende der Ablesung der "
                          "Liegenschaft übernommen werden.");
}

QString ZWUebernahmeFlow::waitingText(const ReadingWrites::UnsentReadings& unsent)
{
    // The third number is the readings waiting under this login. Example: 5 total, 1 refused and 2
    // of other logins give 2.
    QString text = QStringLiteral("%1 Ablesewerte dieser Liegenschaft sind noch nicht beim Dienst "
                                  "(%2 abgelehnt, %3 warten auf die Übertragung). Die Übernahme "
                                  "ist möglich, sobald alle Werte gesendet sind.")
                       .arg(unsent.total)
                       .arg(unsent.refused)
                       .arg(unsent.total - unsent.refused - unsent.otherLogins);
    if (unsent.refused > 0) {
        text += QStringLiteral(" Abgelehnte Werte müssen Sie korrigieren oder verwerfen.");
    }
    if (unsent.otherLogins > 0) {
        text += QLatin1Char(' ') + otherLoginsWaitingText(unsent.otherLogins);
    }
    return text;
}

QString ZWUebernahmeFlow::confirmLabel() const
{
    return m_platform.isDesktop ? QStringLiteral("Jetzt Zählerwerte übernehmen")
                                : QStringLiteral("Übernehmen");
}

void ZWUebernahmeFlow::prepare()
{
    try {
        // Only a stored true changes noNotice here; false or a missing value leaves it as it is. A
        // failing read is logged and the rest of prepare still runs.
        if (m_preferences.boolean(PrefKey::zwDialog).value_or(false)) {
            m_noNotice = true;
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << error.what();
    }
    m_lsNr = m_preferences.string(PrefKey::lsNr).value_or(QString());
    try {
        // If the store cannot be asked, pending keeps its value; changed() is emitted either way.
        m_pending = DetermineState(m_store, SharedPref(m_preferences)).checkZWUebernahmeBtn();
    } catch (const std::exception& error) {
        qWarning().noquote() << error.what();
    }
    emit changed();
}

QCoro::Task<> ZWUebernahmeFlow::pressTask()
{
    const QPointer<ZWUebernahmeFlow> self(this);
    // The dialog holder's state overrides the value prepare() read, since the settings screen can
    // change it meanwhile.
    if (m_zwDialog) {
        m_noNotice = m_zwDialog->state();
    }
    const auto repository = m_repositories();
    const bool online = co_await repository->checkConnection();
    // The object may have been destroyed during the connection check; none of its members may be
    // touched then.
    if (!self) {
        co_return;
    }
    if (!online) {
        m_messages.showInfoToast(QString::fromUtf8(offlineMessage));
        co_return;
    }
    if (m_noNotice) {
        co_await submit();
    } else {
        emit noticeRequested();
    }
}

void ZWUebernahmeFlow::setNoNotice(bool noNotice)
{
    // The preference is written first, then the holder and this flag, so the next prepare() and
    // the next press both see the same choice.
    m_preferences.setBoolean(PrefKey::zwDialog, noNotice);
    if (m_zwDialog) {
        m_zwDialog->updateZWDialogState(noNotice);
    }
    m_noNotice = noNotice;
    emit changed();
}

QCoro::Task<> ZWUebernahmeFlow::submit()
{
    const QPointer<ZWUebernahmeFlow> self(this);
    // What the submission needs after its waits, taken before them: the screen may be gone.
    const QPointer<ZWUebernahmeCubit> cubit = m_zwUebernahme;
    LocalStore& store = m_store;
    PreferencesStore& preferences = m_preferences;
    MessageSink& messages = m_messages;
    const QString lsNr = m_lsNr;
    // QML sees submitting at once, and the button state is withdrawn before the first wait.
    m_submitting = true;
    emit changed();
    if (cubit) {
        cubit->updateZWBtnState(false);
    }
    const auto repository = m_repositories();
    std::optional<bool> accepted;
    // Readings still queued would be left out of the billing: send them first.
    co_await repository->checkForConnectionAndTrySubmit();
    // Starts as one waiting reading: if the count cannot be read, the take-over is held back and
    // the waiting text shown instead of sending a request.
    ReadingWrites::UnsentReadings unsent{1, 0, 0};
    try {
        unsent = repository->unsentReadings(lsNr);
    } catch (const std::exception& error) {
        qWarning().noquote() << error.what();
    }
    if (unsent.total > 0) {
        // The reader sees which readings hold the take-over back and is led to them.
        if (self) {
            emit readingsWaiting(waitingText(unsent), lsNr);
        } else {
            messages.showInfoToast(waitingText(unsent));
        }
    } else {
        accepted = co_await repository->uebernahmeZaehlerwerte(lsNr);
    }
    // accepted stays empty when readings were waiting, so that path offers the button again, just
    // like a refused or failed request.
    if (accepted == true) {
        try {
            DetermineState(store, SharedPref(preferences)).removeZWUebernahmeLS(lsNr);
        } catch (const std::exception& error) {
            qWarning().noquote() << error.what();
        }
        // pending is this object's own flag and is cleared only while the object lives; the store
        // entry is removed either way.
        if (self) {
            m_pending = false;
        }
    } else if (cubit) {
        cubit->updateZWBtnState(true);
    }
    if (self) {
        m_submitting = false;
        emit changed();
    }
}

#include "moc_ZWUebernahmeFlow.cpp"
