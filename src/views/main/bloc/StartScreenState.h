#pragma once

#include "platform/Platform.h"
#include "records/AccountModel.h"
#include "views/main/bloc/ShellLayout.h"
#include "views/main/model/IconItemModel.h"

#include <QObject>
#include <QStringList>

#include <optional>

class MessageSink;
class SessionValues;

// The main shell's tabs: which a user gets, which is current, and the tab rules of the bar,
// the home tiles and the back key. The screens draw the bar and one page stack per tab from it.
class StartScreenState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentTabName READ currentTabName NOTIFY currentTabChanged)
    Q_PROPERTY(int currentTabIndex READ currentTabIndex NOTIFY currentTabChanged)
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY accountChanged)
    Q_PROPERTY(bool isMieter READ isMieter NOTIFY accountChanged)
    Q_PROPERTY(QStringList tabNames READ tabNames NOTIFY accountChanged)
    Q_PROPERTY(QStringList pageStacks READ pageStacks NOTIFY accountChanged)
    Q_PROPERTY(IconItemModel* barItems READ barItems CONSTANT)
public:
    StartScreenState(SessionValues& session, PlatformFlags platform, MessageSink& messages,
                     QObject* parent = nullptr);

    QString currentTabName() const { return m_currentName; }
    int currentTabIndex() const { return m_currentIndex; }
    bool hasAccount() const { return m_account.has_value(); }
    bool isMieter() const { return m_isMieter; }
    QStringList tabNames() const { return m_layout.tabNames; }
    QStringList pageStacks() const { return m_layout.pageStacks; }
    IconItemModel* barItems() { return &m_barItems; }
    const std::optional<AccountModel>& account() const { return m_account; }

    // A new shell: no account yet, "Start" current.
    Q_INVOKABLE void reset();
    // The loaded account decides the tabs and the session values isMieter and kannAblesen.
    void setAccount(const AccountModel& account);
    // The same from the shell's account state machine (a GetAccountBloc), once it has loaded.
    Q_INVOKABLE void setAccountFrom(QObject* accountBloc);

    Q_INVOKABLE void selectTab(const QString& name, int index);
    // After the current tab's page stack was asked to pop: true when the application should
    // close (nothing popped on "Start").
    Q_INVOKABLE bool handleBack(bool popped);

    Q_INVOKABLE QString pageStackKey(const QString& tabName) const;
    Q_INVOKABLE QString rootScreen(const QString& tabName) const;

signals:
    void currentTabChanged();
    void accountChanged();
    // The current tab was chosen again: its page stack goes back to its root page.
    void popToRootRequested(const QString& tabName);

private:
    void makeCurrent(const QString& name, int index);

    SessionValues& m_session;
    PlatformFlags m_platform;
    MessageSink& m_messages;
    std::optional<AccountModel> m_account;
    bool m_isMieter = false;
    ShellLayout m_layout;
    IconItemModel m_barItems;
    QString m_currentName = ShellTab::start;
    int m_currentIndex = 0;
};
