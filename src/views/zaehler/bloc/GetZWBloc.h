#pragma once

#include "service/ReadingWrite.h"
#include "service/RepositoryFactory.h"
#include "views/shared/SerialEvents.h"
#include "views/zaehler/bloc/AskedSave.h"
#include "views/zaehler/bloc/HeldDeletion.h"
#include "views/zaehler/bloc/ReadingPress.h"
#include "views/zaehler/model/ZaehlerWertListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class MessageSink;
class ReadingNavigation;
class PendingWrite;
class PreferencesStore;
class SavedPostsCubit;
class ShowZWSaveCubit;
class ZWUebernahmeCubit;

enum class ZWEvents { fetchList, refreshList, saveZW, deleteZW };

// An event of the reading list with what it works on, taken when it was sent: the meter and
// its view for a list; for a save or deletion the write itself, already under way.
struct ZWEvent
{
    ZWEvents kind;
    QString identZaehler;
    bool isZaehler = true;
    std::shared_ptr<PendingWrite> write;
};

// The reading-list state machine and the reading entry of the reading screen.
// States: ZWInitState -> ZWLoading -> ZWLoaded (`model`); a save or deletion -> SavedZW
// (`savedCount`) -> ZWLoading -> ZWLoaded; failures -> ZWError (`message`).
// A kept save or deletion passes the queue count to SavedPostsCubit and offers the take-over
// button (ZWUebernahmeCubit true); on SavedZW the bloc sends refreshList for the meter then
// shown.
// A save or deletion starts at the press and runs on its own: paging on, further presses or
// closing the screen neither change nor cancel it. A save the reader is asked about first
// (SaveConcerns) waits with the press as it was made; a swiped deletion waits HeldDeletion's
// undo time, journalled, and goes at once when the page, the screen or the foreground is left
// or another write starts.
class GetZWBloc : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    // ZWError: the failure's description (show "Error: " + message, or errorText).
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // SavedZW: the number of readings in the offline queue.
    Q_PROPERTY(int savedCount READ savedCount NOTIFY stateChanged)
    // The readings (ZaehlerWertListModel); one identity for the bloc's life.
    Q_PROPERTY(ZaehlerWertListModel* model READ listModel CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The meter whose readings the list shows.
    Q_PROPERTY(QString zaehlerIdent READ zaehlerIdent NOTIFY stateChanged)
    // The line that says the shown readings are the cache's copy and how old; "" when fresh.
    Q_PROPERTY(QString offlineNote READ offlineNote NOTIFY stateChanged)
    // A swiped deletion waits for its undo time ("Wert gelöscht" / "Rückgängig").
    Q_PROPERTY(bool deletionHeld READ deletionHeld NOTIFY deletionHeldChanged)
    // The question about the press being saved ("" when none) and its button that saves.
    Q_PROPERTY(QString concernText READ concernText NOTIFY concernChanged)
    Q_PROPERTY(QString concernConfirm READ concernConfirm NOTIFY concernChanged)
public:
    enum Kind { ZWInitState, ZWLoading, ZWLoaded, SavedZW, ZWError };
    Q_ENUM(Kind)
    enum SaveStep { NotSaved, Saved, Asking };
    Q_ENUM(SaveStep)

    static constexpr const char* badInputMessage =
        "Speichern nicht möglich. Überprüfen Sie ihre Eingaben.";
    static constexpr const char* noValueMessage = "Speichern nicht möglich! Wert Eingeben";

    // The three holders may be null.
    GetZWBloc(RepositoryFactory repositories, PreferencesStore& preferences, MessageSink& messages,
              ReadingNavigation& navigation, SavedPostsCubit* savedPosts,
              ZWUebernahmeCubit* zwUebernahme, ShowZWSaveCubit* showZWSave,
              QObject* parent = nullptr);
    // A deletion still held is sent: closing the screen never loses it.
    ~GetZWBloc() override;

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString offlineNote() const { return m_offlineNote; }
    QString errorText() const { return QStringLiteral("Error: ") + m_message; }
    int savedCount() const { return m_savedCount; }
    ZaehlerWertListModel* listModel() const { return m_model; }
    bool busy() const { return m_events.busy(); }
    QString zaehlerIdent() const { return m_zaehlerIdent; }
    bool deletionHeld() const { return m_held->holding(); }
    QString concernText() const;
    QString concernConfirm() const;
    std::shared_ptr<const ZaehlerWertResponse> lastResponse() const { return m_response; }

    void add(ZWEvent event);
    // The readings of the meter shown, from the cache or (refresh) the service.
    Q_INVOKABLE void fetchList() { add(listEvent(ZWEvents::fetchList)); }
    Q_INVOKABLE void refreshList() { add(listEvent(ZWEvents::refreshList)); }

    // The pager builds the page of a meter: it is the meter shown from now on; writes
    // "zaehlerIdent"; unless the global requestLoading is set, sets it and sends fetchList.
    Q_INVOKABLE void showMeter(const QString& ident);
    // The pager moved to another page: logs "Changed <position>", hides the save button and
    // clears requestLoading. The screen empties its value field and calls showMeter for the
    // new page's meter.
    Q_INVOKABLE void pageChanged(int position);
    // Each change of the value field: answers the filtered text (ZWValueValidator::filter) and
    // shows the save button when it is not empty, hides it when it is.
    Q_INVOKABLE QString valueEdited(const QString& text);
    // The save button: with a value, writes "zwSaveDate" = date ("dd.MM.yyyy") and
    // "zwSaveWert" = value and takes the press for the meter shown. When the readings on screen
    // raise a question (SaveConcerns) the press waits for confirmConcern (Asking); otherwise
    // the save starts, saveZW is sent and the save button hides (Saved: the screen empties the
    // field). Without a value: info toast "Speichern nicht möglich! Wert Eingeben". Without a
    // date or with a value that is no number: error toast. Both NotSaved.
    Q_INVOKABLE int save(const QString& valueText, const QString& date);
    // The reader turned on "Nach dem Speichern zum nächsten Zähler".
    Q_INVOKABLE bool advancesAfterSave() const;
    // The reader answered the question with its confirming button: the next question, or the
    // save of exactly what was pressed (true: saved, the screen empties the field).
    Q_INVOKABLE bool confirmConcern();
    // "Korrigieren": the press is dropped; the typed value stays in the field.
    Q_INVOKABLE void dismissConcern();
    // The value field refused an edit (a second decimal separator).
    Q_INVOKABLE void refuseValue();
    // Swipe or "Löschen" on a row: logs the date, writes "zwSaveDate" = its date and
    // "zwSaveWert" = "-1", removes the row from the display at once and holds the deletion of
    // that reading of the listed meter for its undo time, then sends deleteZW. A row outside
    // the meter's known valid period is not deleted.
    Q_INVOKABLE void deleteReading(int row);
    // "Rückgängig": the held deletion is dropped and its row comes back where it was.
    Q_INVOKABLE void undoDeletion();
    // The held deletion goes now.
    Q_INVOKABLE void sendHeldDeletion();
    // The screen was opened to correct a refused queued reading of that meter: the next save
    // of it replaces the refused post (entryId and sequence as the queue view gives them).
    Q_INVOKABLE void correctQueued(const QString& identZaehler, const QString& entryId,
                                   const QString& sequence);

signals:
    void stateChanged(GetZWBloc::Kind kind);
    void busyChanged();
    void deletionHeldChanged();
    void concernChanged();
    // A save of that meter was kept and the reader wants the next meter after a save.
    void advanceRequested(const QString& identZaehler);

private:
    QCoro::Task<> handle(ZWEvent event);
    QCoro::Task<> handleList(ZWEvent event);
    QCoro::Task<> handleWrite(ZWEvent event);
    ZWEvent listEvent(ZWEvents kind) const;
    // The property and login of the press, for a write of the given date.
    ReadingWrite pressedWrite(const QString& date) const;
    void startWrite(ZWEvents kind, ReadingPress press);
    void sendPress(ReadingPress press);
    // Starts the write and tells the application-wide holders of its result, even when the
    // screen is gone by then.
    std::shared_ptr<PendingWrite> launch(ReadingWrite write) const;
    void applyValidPeriod();
    void showQueued(const ReadingWrite& write);
    void emitState(Kind kind, const QString& message = {});
    void savedZW(int count);
    // Marks the listed readings that wait in the offline queue.
    void markWaiting();

    RepositoryFactory m_repositories;
    PreferencesStore& m_preferences;
    MessageSink& m_messages;
    ReadingNavigation& m_navigation;
    QPointer<SavedPostsCubit> m_savedPosts;
    QPointer<ZWUebernahmeCubit> m_zwUebernahme;
    QPointer<ShowZWSaveCubit> m_showZWSave;
    ZaehlerWertListModel* m_model;
    std::shared_ptr<const ZaehlerWertResponse> m_response;
    QString m_offlineNote;
    // The meter and view the list shows; the meter the pager shows.
    QString m_zaehlerIdent;
    bool m_listIsZaehler = true;
    QString m_shownIdent;
    Kind m_kind = ZWInitState;
    QString m_message;
    int m_savedCount = 0;
    struct Correction
    {
        QString identZaehler;
        bool isZaehler;
        std::pair<qint64, qint64> entry;
    };
    std::optional<Correction> m_correction;
    // A save waiting for the reader's answer.
    AskedSave m_asked;
    HeldDeletion* m_held;
    SerialEvents<ZWEvent> m_events;
};
