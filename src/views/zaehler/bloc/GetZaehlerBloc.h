#pragma once

#include "records/LSZaehlerResponse.h"
#include "records/ZaehlerResponse.h"
#include "service/RepositoryFactory.h"
#include "views/shared/SearchableList.h"
#include "views/shared/SerialEvents.h"
#include "views/zaehler/model/ZaehlerListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

class ReadingNavigation;
class PreferencesStore;
class SavedPostsCubit;

enum class ZaehlerEvents { fetchZaehler, refreshZaehler, fetchLSZaehler, refreshLSZaehler };

// An event with the flat (a flat's meters) or property (its own meters) it lists, taken when
// it was sent.
struct ZaehlerEvent
{
    ZaehlerEvents kind;
    QString wohnungIdent;
    QString lsNr;
};

// The meter-list state machine for a flat's meters and a property's own meters.
// States: ZaehlerInitState -> ZaehlerLoading -> ZaehlerLoaded (`model`) | ZaehlerListError.
// Every ZaehlerLoaded also starts the resubmission of the offline queue (not awaited).
class GetZaehlerBloc : public SearchableList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    // The loaded meters (ZaehlerListModel); one identity for the bloc's life.
    Q_PROPERTY(ZaehlerListModel* model READ listModel CONSTANT)
    // Which screen this is: false = a flat's meters, true = the property's own meters.
    Q_PROPERTY(bool propertyMeters READ propertyMeters NOTIFY propertyMetersChanged)
public:
    enum Kind { ZaehlerInitState, ZaehlerLoading, ZaehlerLoaded, ZaehlerListError };
    Q_ENUM(Kind)

    // savedPosts may be null (then the resubmission publishes no count).
    GetZaehlerBloc(RepositoryFactory repositories, PreferencesStore& preferences,
                   ReadingNavigation& navigation, SavedPostsCubit* savedPosts,
                   QObject* parent = nullptr);

    Kind kind() const { return Kind(state()); }
    ZaehlerListModel* listModel() const { return m_model; }
    bool busy() const override { return m_events.busy(); }
    bool propertyMeters() const { return m_propertyMeters; }
    std::shared_ptr<const ZaehlerResponse> lastZaehlerResponse() const { return m_zaehler; }
    std::shared_ptr<const LSZaehlerResponse> lastLSZaehlerResponse() const { return m_lsZaehler; }

    void add(ZaehlerEvents event);
    Q_INVOKABLE void fetchZaehler() { add(ZaehlerEvents::fetchZaehler); }
    Q_INVOKABLE void refreshZaehler() { add(ZaehlerEvents::refreshZaehler); }
    Q_INVOKABLE void fetchLSZaehler() { add(ZaehlerEvents::fetchLSZaehler); }
    Q_INVOKABLE void refreshLSZaehler() { add(ZaehlerEvents::refreshLSZaehler); }

    // Opening the screen: sets isZaehlerView (true for a flat's meters, false for the
    // property's own) and which events fetch() and refresh() send.
    Q_INVOKABLE void open(bool propertyMeters);
    // The screen's initial and refresh events.
    Q_INVOKABLE void fetch();
    Q_INVOKABLE void refresh();
    // Selecting a card: writes "zaehlerIdent"; returns the card's meter, an invalid row for a
    // row that does not exist. Push the reading screen with `model` and this row.
    Q_INVOKABLE MeterRow openMeter(int row);
    // One resubmission pass of the offline queue, not awaited.
    Q_INVOKABLE void resubmitQueue();

signals:
    void stateChanged(GetZaehlerBloc::Kind kind);
    void propertyMetersChanged();

protected:
    SortedRecordModel* records() const override { return m_model; }

private:
    QCoro::Task<> handle(ZaehlerEvent event);
    void emitState(Kind kind, const QString& message = {});

    RepositoryFactory m_repositories;
    PreferencesStore& m_preferences;
    ReadingNavigation& m_navigation;
    QPointer<SavedPostsCubit> m_savedPosts;
    ZaehlerListModel* m_model;
    std::shared_ptr<const ZaehlerResponse> m_zaehler;
    std::shared_ptr<const LSZaehlerResponse> m_lsZaehler;
    bool m_propertyMeters = false;
    SerialEvents<ZaehlerEvent> m_events;
};
