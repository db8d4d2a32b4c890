#pragma once

#include "platform/Platform.h"
#include "views/main/model/IconItemModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct AccountModel;
class ConsumptionPortal;
class PreferencesStore;
class StartScreenState;

// The home screen of the "Start" tab: the greeting and the tiles of the shell's account, and
// what a tap on a tile does.
class HomeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Screens")
    Q_PROPERTY(QString greeting READ greeting NOTIFY accountChanged)
    Q_PROPERTY(IconItemModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(QString loginname READ loginname NOTIFY loginnameChanged)
public:
    HomeScreenState(StartScreenState& shell, ConsumptionPortal& portal,
                    PreferencesStore& preferences, PlatformFlags platform, bool isTest,
                    QObject* parent = nullptr);

    static QString greetingFor(const AccountModel& account);

    QString greeting() const;
    IconItemModel* tiles() { return &m_tiles; }
    QString loginname() const { return m_loginname; }

    // Reads the stored login name, which the desktop's consumption tile uses.
    Q_INVOKABLE void loadAccountData();
    // Today's local date as "dd.MM.yyyy", the date the reading screens start from.
    Q_INVOKABLE static QString currentDateText();
    // "" when done, else the error text of opening the consumption portal.
    Q_INVOKABLE QString tapTile(const QString& name);

signals:
    void accountChanged();
    void loginnameChanged();

private:
    void rebuildTiles();

    StartScreenState& m_shell;
    ConsumptionPortal& m_portal;
    PreferencesStore& m_preferences;
    PlatformFlags m_platform;
    bool m_isTest;
    IconItemModel m_tiles;
    QString m_loginname;
};
