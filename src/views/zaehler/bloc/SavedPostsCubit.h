#pragma once

#include "service/RepositoryFactory.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

class LocalStore;
class PreferencesStore;
class Repository;

// How many readings wait in the offline queue, for the home screen's notice, and how many of
// them wait for another login than the one logged in.
class SavedPostsCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int otherLogins READ otherLogins NOTIFY countChanged)
public:
    explicit SavedPostsCubit(QObject* parent = nullptr);
    // With the store, the login's preferences and a client factory the notice can count the
    // queue and resend it.
    SavedPostsCubit(LocalStore& store, PreferencesStore& preferences,
                    RepositoryFactory repositories, QObject* parent = nullptr);

    int count() const { return m_count; }
    int otherLogins() const { return m_otherLogins; }
    // Publishes the count (also an unchanged one) with the other logins' share of the queue.
    Q_INVOKABLE void showPosts(int count);
    // The notice when first shown: counts the entries of "savePosts" and publishes the count.
    Q_INVOKABLE void countStoredPosts();
    // A tap on the notice: starts one resubmission pass, not awaited; the pass
    // publishes the remaining count. Without store and factory it does nothing.
    Q_INVOKABLE void submitSavedPosts();

    // One resubmission pass with `repository`, which it owns until the pass ends; the count is
    // published to `notice` when the pass ran and the notice still exists.
    static QCoro::Task<> resubmit(std::unique_ptr<Repository> repository,
                                  QPointer<SavedPostsCubit> notice);

signals:
    void countChanged(int count);

private:
    int countOtherLogins() const;

    LocalStore* m_store = nullptr;
    PreferencesStore* m_preferences = nullptr;
    RepositoryFactory m_repositories;
    int m_count = 0;
    int m_otherLogins = 0;
};
