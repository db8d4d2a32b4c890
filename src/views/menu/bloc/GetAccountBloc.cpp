#include "GetAccountBloc.h"

#include "service/Repository.h"

GetAccountBloc::GetAccountBloc(RepositoryFactory repositories, QObject* parent)
    : QObject(parent), m_repositories(std::move(repositories))
{}

GetAccountBloc::~GetAccountBloc() = default;

QString GetAccountBloc::vorname() const
{
    return m_account ? m_account->vorname.value_or(QString()) : QString();
}

QString GetAccountBloc::name() const
{
    return m_account ? m_account->name.value_or(QString()) : QString();
}

bool GetAccountBloc::isMieter() const
{
    return m_account && m_account->isMieter.value_or(false);
}

bool GetAccountBloc::kannAblesen() const
{
    return m_account && m_account->kannAblesen.value_or(false);
}

void GetAccountBloc::fetchAccData()
{
    ++m_pendingEvents;
    if (!m_draining) {
        drainEvents();
    }
}

// Events are handled one at a time, each to its end, in the order they came.
QCoro::Task<void> GetAccountBloc::drainEvents()
{
    m_draining = true;
    while (m_pendingEvents > 0) {
        --m_pendingEvents;
        co_await loadAccount();
    }
    m_draining = false;
}

QCoro::Task<void> GetAccountBloc::loadAccount()
{
    emitState(Kind::GetAccountLoading);
    if (!m_repository) {
        m_repository = m_repositories();
    }
    const Result<AccountModel> answer = co_await m_repository->getAccountInfo();
    if (!answer.value) {
        emitState(Kind::GetAccountError, answer.error);
        co_return;
    }
    m_account = *answer.value;
    emitState(Kind::GetAccountLoaded);
}

void GetAccountBloc::emitState(Kind kind, QString errorText)
{
    m_kind = kind;
    m_errorText = std::move(errorText);
    emit stateChanged();
}
