#include "SavedPostsCubit.h"

SavedPostsCubit::SavedPostsCubit(QObject* parent) : QObject(parent) {}

void SavedPostsCubit::showPosts(int count)
{
    m_count = count;
    emit countChanged(count);
}
