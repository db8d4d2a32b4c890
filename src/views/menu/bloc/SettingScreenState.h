#pragma once

#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

class HostKeyStore;
class MessageSink;
class PreferencesStore;
class ReadingReminder;
class ThemeBloc;
class ZWDialogCubit;

// The settings screen: the theme, the monthly reminder, the take-over notice and the upload
// servers whose SSH host key is recorded.
class SettingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens")
    Q_PROPERTY(bool themeLight READ themeLight NOTIFY themeChanged)
    Q_PROPERTY(QString themeLabel READ themeLabel NOTIFY themeChanged)
    Q_PROPERTY(bool showNotifications READ showNotifications CONSTANT)
    Q_PROPERTY(bool reminderOn READ reminderOn NOTIFY reminderOnChanged)
    Q_PROPERTY(bool takeOverNoticeShown READ takeOverNoticeShown NOTIFY takeOverNoticeChanged)
    // "Nach dem Speichern zum nächsten Zähler"; off until the reader turns it on.
    Q_PROPERTY(bool saveAndNext READ saveAndNext NOTIFY saveAndNextChanged)
    // "host:port" of each upload server with a recorded host key.
    Q_PROPERTY(QStringList uploadHosts READ uploadHosts NOTIFY uploadHostsChanged)
public:
    struct Services
    {
        ThemeBloc* theme = nullptr;
        ZWDialogCubit* zwDialog = nullptr;
        PreferencesStore* preferences = nullptr;
        MessageSink* messages = nullptr;
        // Only on phones; without it the notification section is not offered.
        ReadingReminder* reminder = nullptr;
        PlatformFlags platform;
        bool isTest = false;
        // The upload servers' recorded keys; without it none are offered.
        std::shared_ptr<HostKeyStore> hostKeys;
    };

    explicit SettingScreenState(Services services, QObject* parent = nullptr);

    bool themeLight() const;
    QString themeLabel() const;
    bool showNotifications() const;
    // Not stored anywhere: on whenever the screen opens.
    bool reminderOn() const { return m_reminderOn; }
    bool takeOverNoticeShown() const;
    bool saveAndNext() const;
    QStringList uploadHosts() const;

    Q_INVOKABLE void changeTheme(bool light);
    // On: success toast, then the schedule; the switch follows only once it is scheduled.
    // Off: info toast, and every notification is cancelled without waiting.
    Q_INVOKABLE void switchReminder(bool on);
    Q_INVOKABLE void showSample();
    // Shown means not skipped: "zwDialog" stores the opposite.
    Q_INVOKABLE void setTakeOverNoticeShown(bool shown);
    Q_INVOKABLE void setSaveAndNext(bool on);
    // "Server-Schlüssel vergessen", confirmed: the next upload to the server trusts the key it
    // then shows, once the login succeeds.
    Q_INVOKABLE void forgetHostKey(const QString& endpoint);

signals:
    void themeChanged();
    void reminderOnChanged();
    void takeOverNoticeChanged();
    void saveAndNextChanged();
    void uploadHostsChanged();

private:
    QCoro::Task<void> scheduleReminder();
    void setReminderOn(bool on);

    Services m_services;
    bool m_reminderOn = true;
};
