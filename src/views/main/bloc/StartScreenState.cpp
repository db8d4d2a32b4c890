/*
 * Holds the shell's current tab and the layout derived from the loaded account, and enforces the
 * tab rules. Choosing the current tab again pops it to root, Ablesen needs reading rights, and
 * out-of-range indices are refused. setAccount also writes isMieter and kannAblesen into the
 * session values that selectTab later checks. Every change of the current tab goes through
 * makeCurrent, which emits currentTabChanged only on a real change.
 */
#include "StartScreenState.h"

#include "service/MessageSink.h"
#include "views/menu/bloc/GetAccountBloc.h"
#include "views/shared/SessionValues.h"

#include <QDebug>

StartScreenState::StartScreenState(SessionValues& session, PlatformFlags platform,
                                   MessageSink& messages, QObject* parent)
    : QObject(parent), m_session(session), m_platform(platform), m_messages(messages)
{}

void StartScreenState::reset()
{
    // Clears the account and layout before emitting, so listeners see an empty tab list and no bar
    // items.
    m_account.reset();
    m_isMieter = false;
    m_layout = {};
    m_barItems.setItems({});
    emit accountChanged();
    makeCurrent(ShellTab::start, 0);
}

void StartScreenState::setAccount(const AccountModel& account)
{
    m_account = account;
    m_isMieter = account.isMieter.value_or(false);
    // Session values are written before the signal, so handlers that read them see the new
    // account.
    m_session.setIsMieter(m_isMieter);
    m_session.setKannAblesen(account.kannAblesen.value_or(false));
    m_layout = ShellLayout::forAccount(m_isMieter, m_platform);
    m_barItems.setItems(m_layout.barItems);
    emit accountChanged();
    // A reload that took the current tab away starts over on "Start".
    if (m_layout.tabNames.value(m_currentIndex) != m_currentName) {
        makeCurrent(ShellTab::start, 0);
    }
}

void StartScreenState::setAccountFrom(QObject* accountBloc)
{
    const auto* bloc = qobject_cast<GetAccountBloc*>(accountBloc);
    if (bloc && bloc->account()) {
        setAccount(*bloc->account());
    }
}

void StartScreenState::selectTab(const QString& name, int index)
{
    // Tapping the current tab again asks its page stack to return to its root instead of
    // switching.
    if (name == m_currentName) {
        emit popToRootRequested(name);
        return;
    }
    // Checked before the index, so a user without rights lands on Start with a toast rather than
    // on Ablesen.
    if (!m_session.kannAblesen() && name == ShellTab::ablesen) {
        m_messages.showInfoToast(
            QStringLiteral("Sie besitzen keine Ableserechte. Wenden Sie sich an Ihren Vermieter."));
        makeCurrent(ShellTab::start, 0);
        return;
    }
    if (index < 0 || index >= m_layout.tabNames.size()) {
        qWarning().noquote() << "No tab at index" << index << "for" << name;
        return;
    }
    // The layout's name at that index becomes current, not the name that was passed in.
    makeCurrent(m_layout.tabNames.at(index), index);
}

bool StartScreenState::handleBack(bool popped)
{
    // When the page stack popped a page, the back key was used up there and the shell stays as it
    // is.
    if (popped) {
        return false;
    }
    if (m_currentName == ShellTab::start) {
        return true;
    }
    selectTab(ShellTab::start, 0);
    return false;
}

QString StartScreenState::pageStackKey(const QString& tabName) const
{
    return ShellLayout::pageStackKey(tabName);
}

QString StartScreenState::rootScreen(const QString& tabName) const
{
    return ShellLayout::rootScreen(tabName);
}

void StartScreenState::makeCurrent(const QString& name, int index)
{
    // Same tab and index: no signal, so QML bindings do not re-run.
    if (name == m_currentName && index == m_currentIndex) {
        return;
    }
    m_currentName = name;
    m_currentIndex = index;
    emit currentTabChanged();
}

#include "moc_StartScreenState.cpp"
