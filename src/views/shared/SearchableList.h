#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the list screens' state machines share: the search field's calls, the busy flag and
// the state with its message. Each list names its states in its own Kind enum.
class SearchableList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a list screen's state machine")
    // True while events are being handled.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using QObject::QObject;

    virtual bool busy() const = 0;
    QString message() const { return m_message; }

    // The search field on Enter or the search button; true when a search was sent. A list
    // without a search filter sends none.
    Q_INVOKABLE virtual bool search(const QString& text, bool boxChoice = false);
    // The search field's clear button; a list without a search filter ignores it.
    Q_INVOKABLE virtual void clearSearch(bool boxChoice = false);

signals:
    void busyChanged();

protected:
    int state() const { return m_state; }
    // Takes the new state; false when it repeats the current one. A loaded list is always new:
    // it carries a new answer.
    bool enterState(int state, bool loaded, const QString& message);

private:
    int m_state = 0;
    QString m_message;
};
