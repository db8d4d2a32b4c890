#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <type_traits>

// The application-wide state holders. Each is created on its first lookup, from C++ or by the
// QML singletons of QmlSingletons.h, and kept for the rest of the run.
class HolderRegistry : public QObject
{
    Q_OBJECT
public:
    explicit HolderRegistry(QObject* parent = nullptr);
    ~HolderRegistry() override;

    template <class T> void add(std::function<T*(QObject* parent)> factory = nullptr)
    {
        const QString name = nameOf<T>();
        if constexpr (std::is_constructible_v<T, QObject*>) {
            if (!factory) {
                factory = [](QObject* parent) {
                    return new T(parent);
                };
            }
        }
        m_order << name;
        m_factories[name] = [factory](QObject* parent) -> QObject* {
            return factory(parent);
        };
    }

    template <class T> T* get() { return static_cast<T*>(lookup(nameOf<T>())); }

    QStringList names() const { return m_order; }
    bool isCreated(const QString& name) const;

private:
    template <class T> static QString nameOf()
    {
        return QString::fromLatin1(T::staticMetaObject.className());
    }
    QObject* lookup(const QString& name);

    QStringList m_order;
    std::map<QString, std::function<QObject*(QObject*)>> m_factories;
    std::map<QString, QObject*> m_created;
};
