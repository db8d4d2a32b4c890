#pragma once

#include "views/liegenschaften/bloc/RepositoryFactory.h"

#include <QObject>

class LocalStore;

// How many readings wait in the offline queue, for the home screen's notice.
class SavedPostsCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit SavedPostsCubit(QObject* parent = nullptr);
    // With the store and a client factory the notice can count the queue and resend it.
    SavedPostsCubit(LocalStore& store, RepositoryFactory repositories, QObject* parent = nullptr);

    int count() const { return m_count; }
    // Publishes the count (also an unchanged one).
    Q_INVOKABLE void showPosts(int count);
    // The notice when first shown: counts the entries of "savePosts" and publishes the count.
    Q_INVOKABLE void countStoredPosts();
    // A tap on the notice: starts one resubmission pass, not awaited; the pass
    // publishes the remaining count. Without store and factory it does nothing.
    Q_INVOKABLE void submitSavedPosts();

signals:
    void countChanged(int count);

private:
    LocalStore* m_store = nullptr;
    RepositoryFactory m_repositories;
    int m_count = 0;
};
