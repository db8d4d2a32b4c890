// The reading workflow's state machines and holders against the reference service.
#include "completion/DetermineState.h"
#include "core/service/RepositoryHarness.h"
#include "fixtures/DemoAccounts.h"
#include "preferences/PrefKeys.h"
#include "service/InFlightJournal.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/shared/ScreenSession.h"
#include "views/wohnungen/bloc/GetWohnungBloc.h"
#include "views/zaehler/bloc/GetZWBloc.h"
#include "views/zaehler/bloc/GetZaehlerBloc.h"
#include "views/zaehler/bloc/ReadingDateField.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeFlow.h"

#include <QSignalSpy>
#include <QTest>

using Kind = Messenger::Kind;

namespace {
// Today in dd.MM.yyyy, the text form the blocs take and the list shows.
const QString today = QDate::currentDate().toString("dd.MM.yyyy");

template <class Bloc> bool settle(Bloc& bloc)
{
    // Waits up to 20 s for the bloc to leave its busy state; false means it never did.
    return QTest::qWaitFor([&] { return !bloc.busy(); }, 20000);
}

// The kinds a bloc published, in order.
template <class K> QList<K> kinds(const QSignalSpy& spy)
{
    // Reads the first argument of each recorded emission as the kind enum, in emission order; the
    // spy must be on a signal whose first argument is that enum.
    QList<K> result;
    for (const auto& arguments : spy) {
        result << arguments.at(0).value<K>();
    }
    return result;
}

// A save press whose every question (lower value, unusual consumption, same date) the reader
// confirms.
bool saveConfirmed(GetZWBloc& bloc, const QString& value, const QString& date)
{
    // Keeps confirming while the bloc is asking: confirmConcern returning true counts as Saved,
    // false as a further question. For example save gives Asking, confirmConcern false, then true,
    // and the result is Saved; a first result of NotSaved returns false at once.
    int step = bloc.save(value, date);
    while (step == GetZWBloc::Asking) {
        step = bloc.confirmConcern() ? GetZWBloc::Saved : GetZWBloc::Asking;
    }
    return step == GetZWBloc::Saved;
}

bool hasMessage(const QList<ScreenSession::Message>& messages, Kind kind, const QString& text)
{
    // Matches kind and exact text anywhere in the list, not only the last message.
    return std::any_of(messages.begin(), messages.end(),
                       [&](const auto& m) { return m.kind == kind && m.text == text; });
}
} // namespace

// Slots run in declaration order against one harness and one service, so what a case stores or
// saves meets the next; init resets connectivity, login, the selection prefs, navigation and
// messages.
class ReadingBlocsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void propertyListOfflineWithoutStore();
    void propertyList();
    void shortSearchDoesNotQuery();
    void administratorsUnfilteredList();
    void flatList();
    void meterLists();
    void readingSaveAndDelete();
    void incompleteInputIsRefused();
    void heldDeletion_data();
    void heldDeletion();
    void offlineSaveIsQueuedAndCounted();
    void takeOverButton();
    void takeOverOfflineSendsNothing();
    void takeOverWaitsForQueuedReadings();
    void datePickerOpensAtBis();

private:
    RepositoryHarness& h() { return *m_harness; }
    ReadingNavigation& navigation() { return m_screens->navigation; }
    SessionValues& session() { return m_screens->session; }
    Messenger& messenger() { return m_screens->messenger; }
    // Each call of the returned factory asks the harness again for a repository.
    RepositoryFactory factory()
    {
        return [this] {
            return h().repository();
        };
    }
    std::unique_ptr<RepositoryHarness> m_harness;
    std::unique_ptr<ScreenSession> m_screens;
};

void ReadingBlocsTest::initTestCase()
{
    m_harness = std::make_unique<RepositoryHarness>(QStringList{}, 5000);
    // Built after the harness because ScreenSession takes it by reference and wires its context;
    // navigation and messages used below are the ones the client context sees.
    m_screens = std::make_unique<ScreenSession>(*m_harness);
    QVERIFY2(h().service.isRunning(), qPrintable(h().service.errorString()));
}

void ReadingBlocsTest::init()
{
    // Every case starts online as the reader, with no search and the demo property, flat and meter
    // selected, in the meter view with no request pending.
    h().connectivity.connected = true;
    QVERIFY(h().logIn(DemoAccounts::reader.login, DemoAccounts::reader.password));
    h().prefs->setString(PrefKey::searchLS, "");
    h().prefs->setString(PrefKey::lsNr, DemoAccounts::propertyWithOwnMeters);
    h().prefs->setString(PrefKey::wohnungIdent, DemoAccounts::flatOf1001);
    h().prefs->setString(PrefKey::zaehlerIdent, DemoAccounts::meterOf1001);
    navigation().setIsZaehlerView(true);
    navigation().setRequestLoading(false);
    m_screens->clearMessages();
}

void ReadingBlocsTest::propertyListOfflineWithoutStore()
{
    // Runs first: nothing is stored yet.
    h().connectivity.connected = false;
    // No take-over holder to update.
    GetLSBloc bloc(factory(), *h().prefs, messenger(), nullptr);
    QSignalSpy states(&bloc, &GetLSBloc::stateChanged);
    QCOMPARE(bloc.kind(), GetLSBloc::LSInitState);
    // Offline with nothing stored, fetchLS emits only LSLoading; no loaded or error kind follows.
    bloc.fetchLS();
    QVERIFY(settle(bloc));
    QCOMPARE(kinds<GetLSBloc::Kind>(states), QList<GetLSBloc::Kind>{GetLSBloc::LSLoading});
    // refreshLS, unlike fetchLS, ends in the list error with a message.
    bloc.refreshLS();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetLSBloc::LSListError);
    QVERIFY(!bloc.message().isEmpty());
}

void ReadingBlocsTest::propertyList()
{
    ZWUebernahmeCubit zwUebernahme;
    // The button starts shown, so opening a property can be seen to hide it.
    zwUebernahme.updateZWBtnState(true);
    GetLSBloc bloc(factory(), *h().prefs, messenger(), &zwUebernahme);
    QSignalSpy states(&bloc, &GetLSBloc::stateChanged);
    bloc.fetchLS();
    QVERIFY(settle(bloc));
    QCOMPARE(kinds<GetLSBloc::Kind>(states),
             (QList<GetLSBloc::Kind>{GetLSBloc::LSLoading, GetLSBloc::LSLoaded}));
    // The reader account sees five properties.
    QCOMPARE(bloc.listModel()->rowCount(), 5);

    // Opening a property writes "lsNr" and hides the take-over button.
    const PropertyRow opened = bloc.openProperty(2);
    QVERIFY(opened.valid);
    QCOMPARE(h().prefs->string(PrefKey::lsNr).value_or(""), opened.nr);
    QVERIFY(!zwUebernahme.state());
    // A row that does not exist opens nothing and keeps "lsNr".
    QVERIFY(!bloc.openProperty(5).valid);
    QCOMPARE(h().prefs->string(PrefKey::lsNr).value_or(""), opened.nr);

    // A search narrows the list; a search without a match ends in the message.
    QVERIFY(bloc.search("Hamburg"));
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetLSBloc::LSLoaded);
    QCOMPARE(bloc.listModel()->rowCount(), 1);
    QVERIFY(bloc.search("Nirgendwo"));
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetLSBloc::LSListError);
    QCOMPARE(bloc.message(), QString("Keine Liegenschaft gefunden"));
    bloc.clearSearch();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.listModel()->rowCount(), 5);

    // The upload choice keeps only properties with a data point.
    bloc.fetchBoxLS();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetLSBloc::LSLoaded);
    QCOMPARE(bloc.listModel()->rowCount(), 1);
    QCOMPARE(bloc.listModel()->rowAt(0).nr, QString(DemoAccounts::propertyWithDataPoint));
    // A stored search of "Berlin" applies to refreshBoxLS, and no property with a data point
    // matches it.
    h().prefs->setString(PrefKey::searchLS, "Berlin");
    bloc.refreshBoxLS();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetLSBloc::LSListError);
    QCOMPARE(bloc.message(), QString("Kein Datenpunkt gefunden."));

    // A refused list (service failure) is a failure on refresh.
    QVERIFY(h().service.setFault(ServiceFault{"/LS/Liste", ServiceFault::Kind::Refuse}));
    bloc.refreshLS();
    QVERIFY(settle(bloc));
    QVERIFY(h().service.clearFaults());
    QCOMPARE(bloc.kind(), GetLSBloc::LSListError);
}

void ReadingBlocsTest::shortSearchDoesNotQuery()
{
    GetLSBloc bloc(factory(), *h().prefs, messenger(), nullptr);
    // Empties the request log so only requests from this case count.
    QVERIFY(h().service.clearRequests());
    // Two characters are too short: search returns false and queries nothing.
    QVERIFY(!bloc.search("ab"));
    QVERIFY(!bloc.search(""));
    // Gives a wrongly started request 100 ms to reach the service before counting.
    QTest::qWait(100);
    QCOMPARE(h().requestsTo("/LS/Liste").size(), std::size_t(0));
    QCOMPARE(bloc.kind(), GetLSBloc::LSInitState);
    const auto messages = m_screens->messages();
    QCOMPARE(messages.size(), 1); // the empty text shows nothing
    QCOMPARE(messages[0].kind, Kind::Info);
    QCOMPARE(messages[0].text, QString("Bitte mindestens drei Zeichen in das Suchfeld eingeben."));
}

void ReadingBlocsTest::administratorsUnfilteredList()
{
    // The admin account gets no list without a search: fetch ends in the not-found message,
    // refresh and the upload choice ask for the search field.
    QVERIFY(h().logIn(DemoAccounts::admin.login, DemoAccounts::admin.password));
    GetLSBloc bloc(factory(), *h().prefs, messenger(), nullptr);
    bloc.fetchLS();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetLSBloc::LSListError);
    QCOMPARE(bloc.message(), QString("Keine Liegenschaft gefunden"));
    bloc.refreshLS();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.message(), QString("Bitte verwenden Sie das Suchfeld."));
    bloc.fetchBoxLS();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.message(), QString("Bitte verwenden Sie das Suchfeld."));
    // A search of at least three characters loads the list.
    QVERIFY(bloc.search("1001"));
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetLSBloc::LSLoaded);
}

void ReadingBlocsTest::flatList()
{
    // Reads lsNr from prefs, which init set to the property with its own meters.
    GetWohnungBloc bloc(factory(), *h().prefs);
    QSignalSpy states(&bloc, &GetWohnungBloc::stateChanged);
    bloc.fetchWohn();
    QVERIFY(settle(bloc));
    QCOMPARE(kinds<GetWohnungBloc::Kind>(states),
             (QList<GetWohnungBloc::Kind>{GetWohnungBloc::WohnungLoading,
                                          GetWohnungBloc::WohnungLoaded}));
    // Four flats in that property.
    QCOMPARE(bloc.listModel()->rowCount(), 4);
    // Opening row 0 stores its ident under wohnungIdent.
    const FlatRow flat = bloc.openFlat(0);
    QVERIFY(flat.valid);
    QCOMPARE(h().prefs->string(PrefKey::wohnungIdent).value_or(""), flat.ident);

    // A property that is neither served nor stored.
    h().prefs->setString(PrefKey::lsNr, "9999");
    // fetchWohn ends in the shared no-flats message; refreshWohn reports a different message, that
    // of the failed request.
    bloc.fetchWohn();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetWohnungBloc::WohnungListError);
    QCOMPARE(bloc.message(), QString(GetWohnungBloc::noFlatsMessage));
    bloc.refreshWohn();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetWohnungBloc::WohnungListError);
    QVERIFY(bloc.message() != QString(GetWohnungBloc::noFlatsMessage));
}

void ReadingBlocsTest::meterLists()
{
    // The navigation is the one ScreenSession wired into the client context, so the view open
    // chooses is what the context reads.
    GetZaehlerBloc bloc(factory(), *h().prefs, navigation(), nullptr);
    QSignalSpy states(&bloc, &GetZaehlerBloc::stateChanged);
    // open(false) keeps the meter view; open(true) below leaves it, and the list then has three
    // rows labelled Neu instead of Wert.
    bloc.open(false);
    QVERIFY(navigation().isZaehlerView());
    bloc.fetch();
    QVERIFY(settle(bloc));
    QCOMPARE(kinds<GetZaehlerBloc::Kind>(states),
             (QList<GetZaehlerBloc::Kind>{GetZaehlerBloc::ZaehlerLoading,
                                          GetZaehlerBloc::ZaehlerLoaded}));
    QVERIFY(bloc.listModel()->rowCount() > 0);
    QCOMPARE(bloc.listModel()->rowAt(0).wertLabel, QString("Wert"));
    const MeterRow meter = bloc.openMeter(0);
    QVERIFY(meter.valid);
    QCOMPARE(h().prefs->string(PrefKey::zaehlerIdent).value_or(""), meter.ident);

    bloc.open(true);
    QVERIFY(!navigation().isZaehlerView());
    bloc.refresh();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetZaehlerBloc::ZaehlerLoaded);
    QCOMPARE(bloc.listModel()->rowCount(), 3);
    QCOMPARE(bloc.listModel()->rowAt(0).wertLabel, QString("Neu"));

    // A refresh without an answer is a failure.
    h().prefs->setString(PrefKey::wohnungIdent, "W-9999-01");
    bloc.refreshZaehler();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetZaehlerBloc::ZaehlerListError);
}

void ReadingBlocsTest::readingSaveAndDelete()
{
    SavedPostsCubit savedPosts;
    ZWUebernahmeCubit zwUebernahme;
    ShowZWSaveCubit showSave;
    GetZWBloc bloc(factory(), *h().prefs, messenger(), navigation(), &savedPosts, &zwUebernahme,
                   &showSave);
    QSignalSpy states(&bloc, &GetZWBloc::stateChanged);

    // The first showMeter sets the navigation's loading request; the second call while it is set
    // starts no second load, so only one Loading and one Loaded are seen.
    bloc.showMeter(DemoAccounts::meterOf1001);
    QVERIFY(navigation().requestLoading());
    bloc.showMeter(DemoAccounts::meterOf1001); // the page asks once
    QVERIFY(settle(bloc));
    QCOMPARE(kinds<GetZWBloc::Kind>(states),
             (QList<GetZWBloc::Kind>{GetZWBloc::ZWLoading, GetZWBloc::ZWLoaded}));
    const int before = bloc.listModel()->rowCount();
    // The service keeps readings between cases, so today may already have a reading; the save then
    // replaces it instead of adding a row.
    const bool hadToday = before > 0 && bloc.listModel()->get(0)["date"].toString() == today;

    // Typing shows the save button; saving hides it and sends "12,5" as 12.5.
    QCOMPARE(bloc.valueEdited("12,5x"), QString("12,5"));
    QVERIFY(showSave.state());
    // Cleared so only the states of the save count.
    states.clear();
    QVERIFY(h().service.clearRequests());
    // The comma is the decimal sign: "12,5" reaches the service as Wert 12.5, with today as Datum.
    QVERIFY(saveConfirmed(bloc, "12,5", today));
    QVERIFY(!showSave.state());
    QVERIFY(settle(bloc));
    QCOMPARE(
        kinds<GetZWBloc::Kind>(states),
        (QList<GetZWBloc::Kind>{GetZWBloc::SavedZW, GetZWBloc::ZWLoading, GetZWBloc::ZWLoaded}));
    const auto sent = h().requestsTo("/Verbrauch/SpeichernZaehlerwert");
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0]["body"]["Zaehlerwert"]["Wert"].get<double>(), 12.5);
    QCOMPARE(sent[0]["body"]["Zaehlerwert"]["Datum"].get<std::string>(), today.toStdString());
    QVERIFY(hasMessage(m_screens->messages(), Kind::Success, "Speichern Erfolgreich"));
    // A successful save shows the take-over button and leaves no queued post.
    QVERIFY(zwUebernahme.state());
    QCOMPARE(savedPosts.count(), 0);
    QCOMPARE(bloc.listModel()->get(0)["date"].toString(), today);
    QCOMPARE(bloc.listModel()->get(0)["wertText"].toString(), QString("12,5"));

    // Without a value: the info toast, nothing sent.
    m_screens->clearMessages();
    // An empty value is refused before any question and returns NotSaved.
    QCOMPARE(bloc.save("", today), int(GetZWBloc::NotSaved));
    QVERIFY(
        hasMessage(m_screens->messages(), Kind::Info, "Speichern nicht möglich! Wert Eingeben"));

    // Deleting removes the row at once; the refreshed list no longer has it.
    const int withNew = bloc.listModel()->rowCount();
    QCOMPARE(withNew, hadToday ? before : before + 1);
    // The row leaves the model at once, but the deletion is held, not sent; zwSaveWert reads "-1",
    // the value a deletion is sent as.
    bloc.deleteReading(0);
    QCOMPARE(bloc.listModel()->rowCount(), withNew - 1);
    QCOMPARE(h().prefs->string(PrefKey::zwSaveWert).value_or(""), QString("-1"));
    QVERIFY(bloc.deletionHeld());
    // Sends the held deletion now; the reloaded list keeps the row gone.
    bloc.sendHeldDeletion();
    QVERIFY(settle(bloc));
    QCOMPARE(bloc.kind(), GetZWBloc::ZWLoaded);
    QCOMPARE(bloc.listModel()->rowCount(), withNew - 1);
    QVERIFY(hasMessage(m_screens->messages(), Kind::Success, "Wert wurde gelöscht!"));

    // Paging hides the save button and lets the next page ask for its readings.
    showSave.showZWBtn(true);
    bloc.pageChanged(1);
    QVERIFY(!showSave.state());
    // pageChanged also clears the navigation's loading request.
    QVERIFY(!navigation().requestLoading());
}

void ReadingBlocsTest::incompleteInputIsRefused()
{
    GetZWBloc bloc(factory(), *h().prefs, messenger(), navigation(), nullptr, nullptr, nullptr);
    bloc.showMeter(DemoAccounts::meterOf1001);
    QVERIFY(settle(bloc));
    // Made after the load so only the states of the saves count.
    QSignalSpy states(&bloc, &GetZWBloc::stateChanged);
    QVERIFY(h().service.clearRequests());
    // No date, and a value with two commas, are both refused without a question, a state change or
    // a request.
    QCOMPARE(bloc.save("5", ""), int(GetZWBloc::NotSaved));
    QCOMPARE(bloc.save("5,1,2", today), int(GetZWBloc::NotSaved));
    QVERIFY(settle(bloc));
    QCOMPARE(states.count(), 0);
    QVERIFY(hasMessage(m_screens->messages(), Kind::Error,
                       "Speichern nicht möglich. Überprüfen Sie ihre Eingaben."));
    QCOMPARE(h().requestsTo("/Verbrauch/Speichern").size(), std::size_t(0));
}

void ReadingBlocsTest::heldDeletion_data()
{
    // then names what follows the swipe; sent tells whether the held deletion reaches the service.
    // Only undo keeps it from being sent.
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("sent");
    QTest::newRow("undone") << "undo" << false;
    QTest::newRow("undo time passes") << "wait" << true;
    QTest::newRow("screen closed") << "close" << true;
    QTest::newRow("page turned") << "page" << true;
    QTest::newRow("another value saved") << "save" << true;
}

void ReadingBlocsTest::heldDeletion()
{
    QFETCH(QString, then);
    QFETCH(bool, sent);
    auto bloc = std::make_unique<GetZWBloc>(factory(), *h().prefs, messenger(), navigation(),
                                            nullptr, nullptr, nullptr);
    bloc->showMeter(DemoAccounts::meterOf1001);
    QVERIFY(settle(*bloc));
    // Dates of the rows before the deletion; row 1 is the one deleted, so at least two rows are
    // needed.
    const QStringList before = [&] {
        QStringList dates;
        for (const auto& reading : bloc->listModel()->rows()) {
            dates << reading.date.value_or("");
        }
        return dates;
    }();
    QVERIFY(before.size() >= 2);
    const QString deleted = before.at(1);
    QVERIFY(h().service.clearRequests());
    // Counts save requests whose Wert is -1, the value a deletion is sent as.
    const auto deletions = [&] {
        int count = 0;
        for (const auto& request : h().requestsTo("/Verbrauch/SpeichernZaehlerwert")) {
            count += request["body"]["Zaehlerwert"]["Wert"] == -1.0 ? 1 : 0;
        }
        return count;
    };

    bloc->deleteReading(1);
    QVERIFY(bloc->deletionHeld());
    QCOMPARE(bloc->listModel()->rowCount(), before.size() - 1);
    // Durable at the swipe: a kill now leaves it in the journal, which the next start queues.
    QCOMPARE(h().store.listBox(InFlightJournal::boxName).length(), 1);
    // Settling sends nothing: the deletion stays held.
    QVERIFY(settle(*bloc));
    QCOMPARE(deletions(), 0);

    if (then == "undo") {
        bloc->undoDeletion();
        // Undo puts the row back at index 1, with its date.
        QCOMPARE(bloc->listModel()->get(1)["date"].toString(), deleted);
    } else if (then == "wait") {
        // Up to 8 s for the hold to run out by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->deletionHeld(), 8000);
    } else if (then == "close") {
        // Destroying the bloc sends the held deletion.
        bloc.reset();
    } else if (then == "page") {
        bloc->pageChanged(1);
    } else {
        // A day no other case writes: the cases share the service.
        const QString monthAgo = QDate::currentDate().addDays(-30).toString("dd.MM.yyyy");
        // Saving another value sends the held deletion as well.
        QVERIFY(saveConfirmed(*bloc, "999", monthAgo));
    }
    // In the close row the bloc is gone, so only a remaining bloc is checked.
    QVERIFY(!bloc || !bloc->deletionHeld());
    // Exactly one deletion when sent, none after undo; either way the journal entry goes and
    // nothing waits in the save queue.
    QTRY_COMPARE(deletions(), sent ? 1 : 0);
    QTRY_COMPARE(h().store.listBox(InFlightJournal::boxName).length(), 0);
    QCOMPARE(h().store.listBox(BoxNames::saveBoxName).length(), 0);
    // A further 200 ms shows no second send follows.
    QTest::qWait(200);
    QCOMPARE(deletions(), sent ? 1 : 0);
}

void ReadingBlocsTest::offlineSaveIsQueuedAndCounted()
{
    // Built on the store, prefs and factory, so its count follows the stored queue and it can send
    // it.
    SavedPostsCubit savedPosts(h().store, *h().prefs, factory());
    ZWUebernahmeCubit zwUebernahme;
    GetZWBloc bloc(factory(), *h().prefs, messenger(), navigation(), &savedPosts, &zwUebernahme,
                   nullptr);
    bloc.showMeter(DemoAccounts::meterOf1001); // caches the list
    QVERIFY(settle(bloc));

    h().connectivity.connected = false;
    QSignalSpy states(&bloc, &GetZWBloc::stateChanged);
    // Spies on the model itself, to see the row inserted before the state machine reloads.
    QSignalSpy rowsChanged(bloc.listModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy rowChanged(bloc.listModel(), &QAbstractItemModel::dataChanged);
    // "77,125" has three decimals, checked below to arrive as 77.125.
    QVERIFY(saveConfirmed(bloc, "77,125", today));
    // In the list at once, with the model's own notice, before the state machine gets to it,
    // and marked as waiting.
    QCOMPARE(rowsChanged.count(), 1);
    QCOMPARE(bloc.listModel()->get(0)["date"].toString(), today);
    QCOMPARE(bloc.listModel()->get(0)["wertText"].toString(), QString("77,125"));
    QVERIFY(bloc.listModel()->get(0)["waiting"].toBool());
    QVERIFY(settle(bloc));
    QCOMPARE(
        kinds<GetZWBloc::Kind>(states),
        (QList<GetZWBloc::Kind>{GetZWBloc::SavedZW, GetZWBloc::ZWLoading, GetZWBloc::ZWLoaded}));
    // One queued post, counted by the bloc and by the cubit.
    QCOMPARE(bloc.savedCount(), 1);
    QCOMPARE(savedPosts.count(), 1);
    QVERIFY(zwUebernahme.state());
    // Shown at once in the cached list.
    QCOMPARE(bloc.listModel()->get(0)["wertText"].toString(), QString("77,125"));

    // The notice counts the store (also after a restart); a tap sends the queue.
    savedPosts.showPosts(0);
    savedPosts.countStoredPosts();
    QCOMPARE(savedPosts.count(), 1);
    h().connectivity.connected = true;
    // Back online, the queue is sent; the count falls to 0 and the save box empties.
    savedPosts.submitSavedPosts();
    QVERIFY(QTest::qWaitFor([&] { return savedPosts.count() == 0; }, 20000));
    QCOMPARE(h().store.listBox(BoxNames::saveBoxName).length(), 0);
    // The service's reading at index 0 for the meter carries the sent 77.125.
    QCOMPARE(h().service.readings(DemoAccounts::meterOf1001)[0]["value"].get<double>(), 77.125);
}

void ReadingBlocsTest::takeOverButton()
{
    ZWUebernahmeCubit zwUebernahme;
    ZWDialogCubit zwDialog(*h().prefs);
    // The notice starts on, so a press must ask for the dialog.
    zwDialog.setSkipNotice(false);
    // Works on the same store and prefs as the flow, so removing the pending mark here is what
    // prepare reads.
    DetermineState determine(h().store, SharedPref(*h().prefs));

    // A property opened without pending take-over: no button.
    determine.removeZWUebernahmeLS(DemoAccounts::propertyWithOwnMeters);
    ZWUebernahmeFlow flow(factory(), h().store, *h().prefs, messenger(), session(), PlatformFlags{},
                          &zwUebernahme, &zwDialog);
    flow.prepare();
    QVERIFY(!flow.pending());
    QVERIFY(!flow.buttonShown());

    // A save offers it; reopening the screen finds it pending in the store.
    GetZWBloc bloc(factory(), *h().prefs, messenger(), navigation(), nullptr, &zwUebernahme,
                   nullptr);
    bloc.showMeter(DemoAccounts::meterOf1001);
    QVERIFY(saveConfirmed(bloc, "13", today));
    QVERIFY(settle(bloc));
    QVERIFY(zwUebernahme.state());
    QVERIFY(flow.buttonShown());
    // Hidden by hand so prepare alone must bring it back from the stored mark.
    zwUebernahme.updateZWBtnState(false); // as opening the property does
    flow.prepare();
    QVERIFY(flow.pending());
    QVERIFY(flow.buttonShown());

    // With the notice on, a press asks for the dialog; the dialog's confirm submits.
    QSignalSpy notice(&flow, &ZWUebernahmeFlow::noticeRequested);
    flow.press();
    QVERIFY(notice.wait(10000));
    QVERIFY(h().service.clearRequests());
    // waitFor runs the submit to its end: one take-over request goes out, and the pending
    // take-over is cleared in the holder, the flow and the store.
    QCoro::waitFor(flow.submit());
    QCOMPARE(h().requestsTo("/Verbrauch/UebernahmeZaehlerwerte").size(), std::size_t(1));
    QVERIFY(!flow.pending());
    QVERIFY(!zwUebernahme.state());
    QVERIFY(!flow.buttonShown());
    QVERIFY(!determine.hasZWUebernahme(DemoAccounts::propertyWithOwnMeters));
    flow.prepare();
    QVERIFY(!flow.buttonShown());

    // A refused take-over brings the button back.
    QVERIFY(h().service.setFault(
        ServiceFault{"/Verbrauch/UebernahmeZaehlerwerte", ServiceFault::Kind::Refuse}));
    // The refusal brings the button back; the fault is cleared before the check.
    QCoro::waitFor(flow.submit());
    QVERIFY(h().service.clearFaults());
    QVERIFY(zwUebernahme.state());

    // "Info nicht mehr anzeigen": later presses submit without the dialog.
    flow.setNoNotice(true);
    QVERIFY(zwDialog.state());
    QCOMPARE(h().prefs->boolean(PrefKey::zwDialog), std::optional<bool>(true));
    notice.clear();
    QVERIFY(h().service.clearRequests());
    // pressTask submits directly: no notice, one request.
    QCoro::waitFor(flow.pressTask());
    QCOMPARE(notice.count(), 0);
    QCOMPARE(h().requestsTo("/Verbrauch/UebernahmeZaehlerwerte").size(), std::size_t(1));
    ZWDialogCubit afterRestart(*h().prefs);
    QVERIFY(afterRestart.state());
    // Turned back off so later cases start with the notice.
    zwDialog.setSkipNotice(false);

    // Tenants see no button.
    zwUebernahme.updateZWBtnState(true);
    // Even with the button state on, a tenant session hides it; the session is reset for later
    // cases.
    session().setIsMieter(true);
    QVERIFY(!flow.buttonShown());
    session().setIsMieter(false);
}

void ReadingBlocsTest::takeOverOfflineSendsNothing()
{
    ZWUebernahmeCubit zwUebernahme;
    zwUebernahme.updateZWBtnState(true);
    ZWDialogCubit zwDialog(*h().prefs);
    ZWUebernahmeFlow flow(factory(), h().store, *h().prefs, messenger(), session(), PlatformFlags{},
                          &zwUebernahme, &zwDialog);
    h().connectivity.connected = false;
    QVERIFY(h().service.clearRequests());
    // Offline, the press sends no take-over, shows an info message and leaves the button shown.
    QCoro::waitFor(flow.pressTask());
    QCOMPARE(h().requestsTo("/Verbrauch/Uebernahme").size(), std::size_t(0));
    QVERIFY(hasMessage(m_screens->messages(), Kind::Info,
                       "Prüfen Sie Ihre Internetverbindung under versuchen Sie es erneut."));
    QVERIFY(flow.buttonShown());
}

void ReadingBlocsTest::takeOverWaitsForQueuedReadings()
{
    ZWUebernahmeCubit zwUebernahme;
    ZWDialogCubit zwDialog(*h().prefs);
    ZWUebernahmeFlow flow(factory(), h().store, *h().prefs, messenger(), session(), PlatformFlags{},
                          &zwUebernahme, &zwDialog);
    flow.prepare();
    GetZWBloc bloc(factory(), *h().prefs, messenger(), navigation(), nullptr, &zwUebernahme,
                   nullptr);
    bloc.showMeter(DemoAccounts::meterOf1001);
    QVERIFY(settle(bloc));
    // Saved offline so the reading sits in the save queue when the take-over is submitted.
    h().connectivity.connected = false;
    QVERIFY(saveConfirmed(bloc, "21", today));
    QVERIFY(settle(bloc));
    h().connectivity.connected = true;

    // The queue cannot be sent: no take-over, and the reader is told what waits and led there.
    QSignalSpy waiting(&flow, &ZWUebernahmeFlow::readingsWaiting);
    // Drop leaves the resent reading without an answer; the take-over is held back and
    // readingsWaiting carries waitingText({1, 0, 0}) and the property "1001".
    QVERIFY(h().service.setFault(
        ServiceFault{"/Verbrauch/SpeichernZaehlerwert", ServiceFault::Kind::Drop}));
    QVERIFY(h().service.clearRequests());
    QCoro::waitFor(flow.submit());
    QCOMPARE(h().requestsTo("/Verbrauch/Uebernahme").size(), std::size_t(0));
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting.at(0).at(0).toString(), ZWUebernahmeFlow::waitingText({1, 0, 0}));
    QCOMPARE(waiting.at(0).at(1).toString(), QString("1001"));
    QVERIFY(zwUebernahme.state());

    // Refused, the reading blocks the take-over until the reader decides, and says so.
    QVERIFY(h().service.setFault(
        ServiceFault{"/Verbrauch/SpeichernZaehlerwert", ServiceFault::Kind::Refuse}));
    QCoro::waitFor(flow.submit());
    QCOMPARE(waiting.size(), 2);
    QCOMPARE(waiting.at(1).at(0).toString(), ZWUebernahmeFlow::waitingText({1, 1, 0}));
    QVERIFY(waiting.at(1).at(0).toString().contains("korrigieren oder verwerfen"));
    QVERIFY(h().service.clearFaults());
    // With the fault cleared a refused reading still blocks: a third waiting report, and no resend
    // on its own.
    QCoro::waitFor(flow.submit());
    QCOMPARE(waiting.size(), 3);

    // Sent again on request, then taken over.
    auto& queue = h().store.listBox(BoxNames::saveBoxName);
    // Retrying by the entry's id and sequence puts the refused reading back to be sent; the next
    // submit empties the queue, sends one take-over and leaves 21 at the service.
    h().queueLedger.retry(queue.idAt(0), queue.sequenceAt(0));
    QCoro::waitFor(flow.submit());
    QCOMPARE(h().store.listBox(BoxNames::saveBoxName).length(), 0);
    QCOMPARE(h().requestsTo("/Verbrauch/Uebernahme").size(), std::size_t(1));
    QCOMPARE(h().service.readings(DemoAccounts::meterOf1001)[0]["value"].get<double>(), 21.0);
}

void ReadingBlocsTest::datePickerOpensAtBis()
{
    TapCubit tap;
    // A tapped date far past the period; the picker opens at the period's end instead, since
    // argument 2 equals argument 1.
    tap.sendData("01.01.2100");
    ReadingDateField field(factory(), *h().prefs, &tap);
    QSignalSpy picker(&field, &ReadingDateField::pickerRequested);
    field.openPicker();
    QVERIFY(picker.wait(10000));
    // Argument 1 is the period's end the service gave; argument 2 is the date the picker opens on.
    const QDate bis = picker.at(0).at(1).toDate();
    QCOMPARE(picker.at(0).at(2).toDate(), bis);
    tap.sendData(today);
    field.openPicker();
    QVERIFY(picker.wait(10000));
    // A tapped date inside the period is where the picker opens.
    QCOMPARE(picker.at(1).at(2).toDate(), QDate::fromString(today, "dd.MM.yyyy"));

    // The service cannot be asked: the period it gave last bounds the picker.
    QVERIFY(h().service.setFault(
        ServiceFault{"/Verbrauch/GueltigerZeitraum", ServiceFault::Kind::Drop}));
    // Without an answer the picker still opens at the earlier end and leaves no hint.
    field.openPicker();
    QVERIFY(picker.wait(10000));
    QCOMPARE(picker.at(2).at(1).toDate(), bis);
    QVERIFY(field.hint().isEmpty());

    // A meter never asked about: no picker, and the field says why.
    h().prefs->setString(PrefKey::zaehlerIdent, "Z-never-asked");
    field.openPicker();
    // wait(1500) returning false shows no picker request came within 1.5 s.
    QVERIFY(!picker.wait(1500));
    QVERIFY(!field.hint().isEmpty());
    QVERIFY(h().service.clearFaults());
}

QTEST_GUILESS_MAIN(ReadingBlocsTest)
#include "tst_reading_blocs.moc"
