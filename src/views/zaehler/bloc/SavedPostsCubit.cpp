/*
 * Counts the offline queue for the home notice and runs resubmission passes. countStoredPosts and
 * a finished pass both end in showPosts, which stores the count, recounts the other logins'
 * entries from the same queue and emits countChanged. Store and preferences are pointers, so a
 * cubit built with only a parent counts no other logins and cannot count or resend.
 */
#include "SavedPostsCubit.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/PostAuthor.h"
#include "service/Repository.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"

#include <QDebug>
#include <QPointer>

SavedPostsCubit::SavedPostsCubit(QObject* parent) : QObject(parent) {}

SavedPostsCubit::SavedPostsCubit(LocalStore& store, PreferencesStore& preferences,
                                 RepositoryFactory repositories, QObject* parent)
    : QObject(parent), m_store(&store), m_preferences(&preferences),
      m_repositories(std::move(repositories))
{}

QCoro::Task<> SavedPostsCubit::resubmit(std::unique_ptr<Repository> repository,
                                        QPointer<SavedPostsCubit> notice)
{
    const PassOutcome outcome = co_await repository->checkForConnectionAndTrySubmit();
    // A Busy outcome publishes nothing, so the notice keeps its last count. The QPointer covers a
    // cubit that was deleted during the await.
    if (outcome.kind != PassOutcome::Kind::Busy && notice) {
        notice->showPosts(outcome.waiting);
    }
}

void SavedPostsCubit::showPosts(int count)
{
    m_count = count;
    m_otherLogins = countOtherLogins();
    emit countChanged(count);
}

int SavedPostsCubit::countOtherLogins() const
{
    if (!m_store || !m_preferences) {
        return 0;
    }
    try {
        const auto& queue = m_store->listBox(BoxNames::saveBoxName);
        const QString login = m_preferences->string(PrefKey::loginname).value_or(QString());
        // For example, 5 queued entries of which postsWrittenBy attributes 3 to the login gives 2.
        return queue.length() - postsWrittenBy(queue, login);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Other logins' posts not counted:" << error.what();
    }
    return 0;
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
    // The returned task is dropped: the pass goes on by itself and keeps the repository until it
    // ends.
    resubmit(m_repositories(), QPointer<SavedPostsCubit>(this));
}

#include "moc_SavedPostsCubit.cpp"
