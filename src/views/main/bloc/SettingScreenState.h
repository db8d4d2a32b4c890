#pragma once

#include "utilities/Platform.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AppGlobals;
class ReadingReminder;
class ThemeBloc;
class ZWDialogCubit;

// The settings screen: the theme, the monthly reminder and the take-over notice.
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
public:
    struct Services
    {
        AppGlobals* globals = nullptr;
        ThemeBloc* theme = nullptr;
        ZWDialogCubit* zwDialog = nullptr;
        // Only on phones; without it the notification section is not offered.
        ReadingReminder* reminder = nullptr;
        PlatformFlags platform;
        bool isTest = false;
    };

    explicit SettingScreenState(Services services, QObject* parent = nullptr);

    bool themeLight() const;
    QString themeLabel() const;
    bool showNotifications() const;
    // Not stored anywhere: on whenever the screen opens.
    bool reminderOn() const { return m_reminderOn; }
    bool takeOverNoticeShown() const;
    bool saveAndNext() const;

    Q_INVOKABLE void changeTheme(bool light);
    // On: success toast, then the schedule; the switch follows only once it is scheduled.
    // Off: info toast, and every notification is cancelled without waiting.
    Q_INVOKABLE void switchReminder(bool on);
    Q_INVOKABLE void showSample();
    // Shown means not skipped: "zwDialog" stores the opposite.
    Q_INVOKABLE void setTakeOverNoticeShown(bool shown);
    Q_INVOKABLE void setSaveAndNext(bool on);

signals:
    void themeChanged();
    void reminderOnChanged();
    void takeOverNoticeChanged();
    void saveAndNextChanged();

private:
    QCoro::Task<void> scheduleReminder();
    void setReminderOn(bool on);

    Services m_services;
    bool m_reminderOn = true;
};
