#pragma once

#include <QObject>
#include <QString>

class PreferencesStore;

// The preferences as screens read and write them (search text, hand-over values).
class QmlPreferences : public QObject
{
    Q_OBJECT
public:
    explicit QmlPreferences(PreferencesStore& store, QObject* parent = nullptr);

    // False when the platform store refused the value.
    Q_INVOKABLE bool setString(const QString& key, const QString& value);
    Q_INVOKABLE QString getString(const QString& key) const;
    Q_INVOKABLE bool setBool(const QString& key, bool value);
    Q_INVOKABLE bool getBool(const QString& key, bool fallback) const;

private:
    PreferencesStore& m_store;
};
