/*
 * Fetches the account record through a repository made for each load and publishes the progress as
 * a Kind with an error text, keeping the last loaded record. fetchAccData queues an event whose
 * handler runs loadAccount.
 */
#include "GetAccountBloc.h"

#include "service/Repository.h"

#include <QPointer>

GetAccountBloc::GetAccountBloc(RepositoryFactory repositories, QObject* parent)
    : QObject(parent), m_repositories(std::move(repositories)),
      m_events(this, [this](Event) { return loadAccount(); })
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
    m_events.add(Event::fetchAccData);
}

QCoro::Task<> GetAccountBloc::loadAccount()
{
    const QPointer<GetAccountBloc> self(this);
    // Loading is published before the request; m_account still holds any earlier record.
    emitState(Kind::GetAccountLoading);
    // Owned by this load: the shell, and this bloc with it, may close while the request runs.
    const std::unique_ptr<Repository> repository = m_repositories();
    const Result<AccountModel> answer = co_await repository->getAccountInfo();
    // The bloc may have been destroyed during the await, and then no member may be touched.
    if (!self) {
        co_return;
    }
    if (!answer.value) {
        // On failure the previous account stays; only the kind and the error text change.
        emitState(Kind::GetAccountError, answer.error);
        co_return;
    }
    m_account = *answer.value;
    emitState(Kind::GetAccountLoaded);
}

void GetAccountBloc::emitState(Kind kind, QString errorText)
{
    m_kind = kind;
    // The default empty text clears an earlier error on every state that is not an error.
    m_errorText = std::move(errorText);
    emit stateChanged();
}

#include "moc_GetAccountBloc.cpp"
