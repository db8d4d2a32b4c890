/*
 * Holds the chosen upload file; choose and clear both go through sendFileData, where clear's empty
 * but present strings replace name and path, and every call emits one stateChanged.
 */
#include "FileCubit.h"

FileCubit::FileCubit(QObject* parent) : QObject(parent) {}

void FileCubit::sendFileData(std::optional<QString> name, std::optional<QString> path, bool chosen)
{
    if (name) {
        m_fileName = *name;
    }
    if (path) {
        m_filePath = *path;
    }
    m_chosen = chosen;
    emit stateChanged();
}

void FileCubit::choose(const QString& name, const QString& path)
{
    sendFileData(name, path, true);
}

void FileCubit::clear()
{
    sendFileData(QString(), QString(), false);
}

#include "moc_FileCubit.cpp"
