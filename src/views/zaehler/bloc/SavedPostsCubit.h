#pragma once

#include <QObject>

// How many readings wait in the offline queue, for the home screen's notice.
class SavedPostsCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit SavedPostsCubit(QObject* parent = nullptr);

    int count() const { return m_count; }
    void showPosts(int count);

signals:
    void countChanged(int count);

private:
    int m_count = 0;
};
