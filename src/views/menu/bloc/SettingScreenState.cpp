/*
 * Backs the settings screen: the theme choice, saved in preferences and passed to the theme bloc;
 * the monthly reading reminder and its switch; the take-over notice flag, kept inverted in the ZW
 * dialog cubit; the save-and-next preference; and the remembered upload host keys. The constructor
 * forwards theme and notice changes made elsewhere. The reminder switch lives only in memory and
 * turns on only after scheduling succeeds.
 */
#include "SettingScreenState.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "preferences/SharedPref.h"
#include "reminder/ReadingReminder.h"
#include "service/MessageSink.h"
#include "theme/ThemeBloc.h"
#include "upload/HostKeyStore.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"

#include <QPointer>

SettingScreenState::SettingScreenState(Services services, QObject* parent)
    : QObject(parent), m_services(services)
{
    // theme and zwDialog are used here and below without null checks, so both must be set.
    connect(m_services.theme, &ThemeBloc::stateChanged, this, &SettingScreenState::themeChanged);
    connect(m_services.zwDialog, &ZWDialogCubit::stateChanged, this,
            &SettingScreenState::takeOverNoticeChanged);
}

bool SettingScreenState::themeLight() const
{
    return SharedPref(*m_services.preferences).theme() == AppTheme::lightTheme;
}

QString SettingScreenState::themeLabel() const
{
    return themeLight() ? QStringLiteral("Hell") : QStringLiteral("Dunkel");
}

bool SettingScreenState::showNotifications() const
{
    const PlatformFlags& platform = m_services.platform;
    // All three are needed: a phone platform, test mode and a reminder service.
    return (platform.isAndroid || platform.isIOS) && m_services.isTest && m_services.reminder;
}

bool SettingScreenState::takeOverNoticeShown() const
{
    // The cubit's state is true when the notice is skipped, hence the negation.
    return !m_services.zwDialog->state();
}

bool SettingScreenState::saveAndNext() const
{
    // A value that was never stored counts as off.
    return m_services.preferences->boolean(PrefKey::saveAndNext).value_or(false);
}

void SettingScreenState::setSaveAndNext(bool on)
{
    m_services.preferences->setBoolean(PrefKey::saveAndNext, on);
    emit saveAndNextChanged();
}

void SettingScreenState::changeTheme(bool light)
{
    const AppTheme theme = light ? AppTheme::lightTheme : AppTheme::darkTheme;
    // The bloc switches the live theme; the saved value is what themeLight reads back.
    m_services.theme->add({theme});
    SharedPref(*m_services.preferences).saveTheme(theme);
    // The stored theme decides the label, so it is refreshed after the write.
    emit themeChanged();
}

void SettingScreenState::switchReminder(bool on)
{
    // Without a reminder service the switch does nothing, not even a toast.
    if (!m_services.reminder) {
        return;
    }
    if (on) {
        m_services.messages->showSuccessToast(
            QStringLiteral("Benachrichtigung zum 25. jeden Monats aktiviert."));
        // Not awaited: the toast shows at once, and the switch turns on only if scheduling later
        // succeeds.
        scheduleReminder();
        return;
    }
    m_services.messages->showInfoToast(QStringLiteral("Benachrichtigung deaktiviert."));
    m_services.reminder->turnOffNotification();
    setReminderOn(false);
}

void SettingScreenState::showSample()
{
    if (m_services.reminder) {
        m_services.reminder->showNotification();
    }
}

void SettingScreenState::setTakeOverNoticeShown(bool shown)
{
    m_services.zwDialog->setSkipNotice(!shown);
}

QCoro::Task<void> SettingScreenState::scheduleReminder()
{
    // The screen may be gone when the await returns, and the guard stops a write to a destroyed
    // object. An empty error text means the schedule was set up.
    QPointer<SettingScreenState> self(this);
    const QString error = co_await m_services.reminder->scheduleMonthlyNotification();
    // A failed schedule leaves the switch as it was.
    if (self && error.isEmpty()) {
        setReminderOn(true);
    }
}

void SettingScreenState::setReminderOn(bool on)
{
    // Emits only on a real change.
    if (on != m_reminderOn) {
        m_reminderOn = on;
        emit reminderOnChanged();
    }
}

QStringList SettingScreenState::uploadHosts() const
{
    // Without a host key store the list is empty.
    return m_services.hostKeys ? m_services.hostKeys->endpoints() : QStringList();
}

void SettingScreenState::forgetHostKey(const QString& endpoint)
{
    // An unknown endpoint is ignored silently, without a toast.
    if (!m_services.hostKeys || !uploadHosts().contains(endpoint)) {
        return;
    }
    m_services.hostKeys->forget(endpoint);
    m_services.messages->showSuccessToast(QStringLiteral("Server-Schlüssel von %1 vergessen. Der "
                                                         "nächste Upload vertraut dem Schlüssel, "
                                                         "den der Server dann zeigt.")
                                              .arg(endpoint));
    // Tells listeners to re-read the host list after the key is forgotten.
    emit uploadHostsChanged();
}

#include "moc_SettingScreenState.cpp"
