#pragma once

#include <QObject>
#include <QString>

// The one application-wide message area. The root screen draws what it announces: a snack-bar
// queue on the desktop, a toast layer on phones.
class Messenger : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Error, OfflineTop, Success, Info, Attention };
    Q_ENUM(Kind)

    explicit Messenger(QObject* parent = nullptr);
    ~Messenger() override;

    // The messenger attached to the root, or nullptr before the root exists.
    static Messenger* current();

    void show(Kind kind, const QString& text);
    // For screens.
    Q_INVOKABLE void showError(const QString& text) { show(Kind::Error, text); }
    Q_INVOKABLE void showSuccess(const QString& text) { show(Kind::Success, text); }
    Q_INVOKABLE void showInfo(const QString& text) { show(Kind::Info, text); }
    Q_INVOKABLE void showAttention(const QString& text) { show(Kind::Attention, text); }

signals:
    void messageRequested(Messenger::Kind kind, const QString& text);
};
