#pragma once

#include <QObject>
#include <QString>

class SortedRecordModel;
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
    // The line that says the shown list is the cache's copy and how old it is; "" when the
    // service gave it.
    Q_PROPERTY(QString offlineNote READ offlineNote NOTIFY offlineNoteChanged)
public:
    using QObject::QObject;

    virtual bool busy() const = 0;
    QString message() const { return m_message; }
    QString offlineNote() const { return m_offlineNote; }

    // The search field on Enter or the search button; true when a search was sent. A list
    // without a search filter sends none.
    Q_INVOKABLE virtual bool search(const QString& text, bool boxChoice = false);
    // The search field's clear button; a list without a search filter ignores it.
    Q_INVOKABLE virtual void clearSearch(bool boxChoice = false);
    // The rows' progress figures and offline marks read afresh, without a new query: the
    // screen is shown again after a save or a preparation.
    Q_INVOKABLE void refreshFacts();

signals:
    void busyChanged();
    void offlineNoteChanged();

protected:
    // The list the holder shows.
    virtual SortedRecordModel* records() const = 0;
    int state() const { return m_state; }
    // Takes the new state; false when it repeats the current one. A loaded list is always new:
    // it carries a new answer.
    bool enterState(int state, bool loaded, const QString& message);
    // Where the list about to be shown came from (see OfflineNote).
    void setOfflineNote(const QString& note);

private:
    int m_state = 0;
    QString m_message;
    QString m_offlineNote;
};
