#pragma once

#include "service/RepositoryFactory.h"
#include "views/shared/SearchableList.h"
#include "views/shared/SerialEvents.h"
#include "views/wohnungen/model/WohnungListModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

class PreferencesStore;

// The events of the flat list; they carry no data.
enum class WohnungEvents { fetchWohn, refreshWohn };

// An event with the property whose flats it lists, taken when it was sent.
struct WohnungEvent
{
    WohnungEvents kind;
    QString lsNr;
};

// The flat-list state machine for the property named by the preference "lsNr".
// States: WohnungInitState -> WohnungLoading -> WohnungLoaded (`model`) | WohnungListError.
class GetWohnungBloc : public SearchableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    // The loaded list (WohnungListModel); one identity for the bloc's life.
    Q_PROPERTY(WohnungListModel* model READ listModel CONSTANT)
public:
    enum Kind { WohnungInitState, WohnungLoading, WohnungLoaded, WohnungListError };
    Q_ENUM(Kind)

    static constexpr const char* noFlatsMessage =
        "Wohnungen können nicht geladen werden oder der ausgewählten Liegenschaft wurde noch "
        "keine Wohnung zugewiesen.";

    GetWohnungBloc(RepositoryFactory wohnRepo, PreferencesStore& preferences,
                   QObject* parent = nullptr);

    Kind kind() const { return Kind(state()); }
    WohnungListModel* listModel() const { return m_model; }
    bool busy() const override { return m_events.busy(); }
    std::shared_ptr<const WohnungResponse> lastResponse() const { return m_response; }

    void add(WohnungEvents event);
    Q_INVOKABLE void fetchWohn() { add(WohnungEvents::fetchWohn); }
    Q_INVOKABLE void refreshWohn() { add(WohnungEvents::refreshWohn); }

    // Selecting a row: writes "wohnungIdent". Returns the row's flat for the meter screen; an
    // invalid row for a row that does not exist.
    Q_INVOKABLE FlatRow openFlat(int row);

signals:
    void stateChanged(GetWohnungBloc::Kind kind);

protected:
    SortedRecordModel* records() const override { return m_model; }

private:
    QCoro::Task<> handle(WohnungEvent event);
    void emitState(Kind kind, const QString& message = {},
                   std::shared_ptr<const WohnungResponse> list = nullptr);

    RepositoryFactory m_repositories;
    PreferencesStore& m_preferences;
    WohnungListModel* m_model;
    std::shared_ptr<const WohnungResponse> m_response;
    SerialEvents<WohnungEvent> m_events;
};
