#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The platform's persistent map of string keys to string and boolean values.
class PreferencesStore : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* pluginName = "preferences";
    using QObject::QObject;

    virtual std::optional<QString> string(const QString& key) const = 0;
    virtual std::optional<bool> boolean(const QString& key) const = 0;
    virtual bool contains(const QString& key) const = 0;
    // Writes return once the value has reached the platform store; false when it refused it.
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool setBoolean(const QString& key, bool value) = 0;
    virtual void remove(const QString& key) = 0;
};
