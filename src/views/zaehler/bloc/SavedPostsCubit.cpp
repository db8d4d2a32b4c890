#include "SavedPostsCubit.h"

#include "service/Repository.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"

#include <QDebug>
#include <QPointer>

SavedPostsCubit::SavedPostsCubit(QObject* parent) : QObject(parent) {}

SavedPostsCubit::SavedPostsCubit(LocalStore& store, RepositoryFactory repositories, QObject* parent)
    : QObject(parent), m_store(&store), m_repositories(std::move(repositories))
{}

QCoro::Task<> SavedPostsCubit::resubmit(std::unique_ptr<Repository> repository,
                                        QPointer<SavedPostsCubit> notice)
{
    const PassOutcome outcome = co_await repository->checkForConnectionAndTrySubmit();
    if (outcome.ran() && notice) {
        notice->showPosts(outcome.waiting);
    }
}

void SavedPostsCubit::showPosts(int count)
{
    m_count = count;
    emit countChanged(count);
}

void SavedPostsCubit::countStoredPosts()
{
    if (!m_store) {
        return;
    }
    try {
        showPosts(m_store->listBox(BoxNames::saveBoxName).length());
    } catch (const std::exception& error) {
        qWarning().noquote() << "Saved offline Posts not counted:" << error.what();
    }
}

void SavedPostsCubit::submitSavedPosts()
{
    if (!m_repositories) {
        return;
    }
    resubmit(m_repositories(), QPointer<SavedPostsCubit>(this));
}
