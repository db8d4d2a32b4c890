#pragma once

#include "views/liegenschaften/bloc/RepositoryFactory.h"
#include "views/liegenschaften/bloc/SerialEvents.h"
#include "views/zaehler/model/ZaehlerWertListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AppGlobals;
class PreferencesStore;
class SavedPostsCubit;
class ShowZWSaveCubit;
class ZWUebernahmeCubit;

// The events of the reading list; they carry no data: the meter, value and date are
// handed over through the preferences "zaehlerIdent", "zwSaveWert" and "zwSaveDate".
enum class ZWEvents { fetchList, refreshList, saveZW, deleteZW };

// The reading-list state machine and the reading entry of the reading screen.
// States: ZWInitState -> ZWLoading -> ZWLoaded (`model`); a save or deletion -> SavedZW
// (`savedCount`) -> ZWLoading -> ZWLoaded; failures -> ZWError (`message`).
// On SavedZW the bloc itself does what the reading list does in the original: passes the count
// to SavedPostsCubit, offers the take-over button (ZWUebernahmeCubit true) and sends refreshList.
class GetZWBloc : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    // ZWError: the failure's description (show "Error: " + message, or errorText).
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // SavedZW: the number of readings in the offline queue.
    Q_PROPERTY(int savedCount READ savedCount NOTIFY stateChanged)
    // The readings (ZaehlerWertListModel); one identity for the bloc's life.
    Q_PROPERTY(QObject* model READ model CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The meter whose readings were last requested.
    Q_PROPERTY(QString zaehlerIdent READ zaehlerIdent NOTIFY stateChanged)
public:
    enum Kind { ZWInitState, ZWLoading, ZWLoaded, SavedZW, ZWError };
    Q_ENUM(Kind)

    static constexpr const char* badInputMessage =
        "Speichern nicht möglich. Überprüfen Sie ihre Eingaben.";
    static constexpr const char* noValueMessage = "Speichern nicht möglich! Wert Eingeben";

    // The three holders may be null.
    GetZWBloc(RepositoryFactory repositories, PreferencesStore& preferences, AppGlobals& globals,
              SavedPostsCubit* savedPosts, ZWUebernahmeCubit* zwUebernahme,
              ShowZWSaveCubit* showZWSave, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString errorText() const { return QStringLiteral("Error: ") + m_message; }
    int savedCount() const { return m_savedCount; }
    ZaehlerWertListModel* listModel() const { return m_model; }
    QObject* model() const { return m_model; }
    bool busy() const { return m_events.busy(); }
    QString zaehlerIdent() const { return m_zaehlerIdent; }
    std::shared_ptr<const ZaehlerWertResponse> lastResponse() const { return m_response; }

    void add(ZWEvents event);
    Q_INVOKABLE void fetchList() { add(ZWEvents::fetchList); }
    Q_INVOKABLE void refreshList() { add(ZWEvents::refreshList); }
    Q_INVOKABLE void saveZW() { add(ZWEvents::saveZW); }
    Q_INVOKABLE void deleteZW() { add(ZWEvents::deleteZW); }

    // The pager builds the page of a meter: writes "zaehlerIdent"; unless the global
    // requestLoading is set, sets it and sends fetchList.
    Q_INVOKABLE void showMeter(const QString& ident);
    // The pager moved to another page: logs "Changed <position>", hides the save button and
    // clears requestLoading. The screen empties its value field and calls showMeter for the
    // new page's meter.
    Q_INVOKABLE void pageChanged(int position);
    // Each change of the value field: answers the filtered text (ZWValueValidator::filter) and
    // shows the save button when it is not empty, hides it when it is.
    Q_INVOKABLE QString valueEdited(const QString& text);
    // The save button: with a value, writes "zwSaveDate" = date ("dd.MM.yyyy") and
    // "zwSaveWert" = value, sends saveZW, hides the save button and answers true (the screen
    // then empties the field and drops its focus). Without a value: info toast
    // "Speichern nicht möglich! Wert Eingeben", false.
    Q_INVOKABLE bool save(const QString& valueText, const QString& date);
    // Swipe or "Löschen" on a row: logs the date, writes "zwSaveDate" = its date and
    // "zwSaveWert" = "-1", sends deleteZW and removes the row from the display at once.
    Q_INVOKABLE void deleteReading(int row);

signals:
    void stateChanged(GetZWBloc::Kind kind);
    void busyChanged();

private:
    QCoro::Task<> handle(ZWEvents event);
    QCoro::Task<> handleList(bool refresh);
    QCoro::Task<> handleWrite();
    void emitState(Kind kind, const QString& message = {});
    void savedZW(int count);

    RepositoryFactory m_repositories;
    PreferencesStore& m_preferences;
    AppGlobals& m_globals;
    QPointer<SavedPostsCubit> m_savedPosts;
    QPointer<ZWUebernahmeCubit> m_zwUebernahme;
    QPointer<ShowZWSaveCubit> m_showZWSave;
    ZaehlerWertListModel* m_model;
    std::shared_ptr<const ZaehlerWertResponse> m_response;
    QString m_zaehlerIdent;
    Kind m_kind = ZWInitState;
    QString m_message;
    int m_savedCount = 0;
    SerialEvents<ZWEvents> m_events;
};
