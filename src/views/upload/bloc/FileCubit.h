#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The meter data file chosen for an upload, shared by both upload pages.
class FileCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    Q_PROPERTY(QString filePath READ filePath NOTIFY stateChanged)
    Q_PROPERTY(bool chosen READ chosen NOTIFY stateChanged)
public:
    explicit FileCubit(QObject* parent = nullptr);

    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_filePath; }
    bool chosen() const { return m_chosen; }

    // An absent name or path keeps the previous one; the flag is always replaced.
    void sendFileData(std::optional<QString> name, std::optional<QString> path, bool chosen);
    Q_INVOKABLE void choose(const QString& name, const QString& path);
    Q_INVOKABLE void clear();

signals:
    void stateChanged();

private:
    QString m_fileName;
    QString m_filePath;
    bool m_chosen = false;
};
