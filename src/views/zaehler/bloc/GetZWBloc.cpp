/*
 * Runs the reading list and the saves of the meter on screen. List loads and write completions
 * share one SerialEvents queue, so the refresh queued after a write completes waits behind it.
 * Saves and deletions become PendingWrites, which launch starts at once. Their results update the
 * list (a queued value is shown, a refused deletion is restored), notify the saved-posts and
 * takeover cubits, and may request the next meter. Deletions are held first so they can be undone;
 * they are sent on paging, before the next save, or on destruction. m_shownIdent is the meter on
 * screen, while m_zaehlerIdent with m_listIsZaehler names the list the model holds.
 */
#include "GetZWBloc.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/ListQueries.h"
#include "service/MessageSink.h"
#include "service/PendingWrite.h"
#include "service/Repository.h"
#include "views/shared/OfflineNote.h"
#include "views/zaehler/bloc/ReadingDateField.h"
#include "views/zaehler/bloc/ReadingNavigation.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"
#include "views/zaehler/bloc/ZWValueValidator.h"

#include <QDebug>

namespace {
const char* const noAnswer = "Die Zählerwerte konnten nicht geladen werden.";
}

GetZWBloc::GetZWBloc(RepositoryFactory repositories, PreferencesStore& preferences,
                     MessageSink& messages, ReadingNavigation& navigation,
                     SavedPostsCubit* savedPosts, ZWUebernahmeCubit* zwUebernahme,
                     ShowZWSaveCubit* showZWSave, QObject* parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_preferences(preferences),
      m_messages(messages), m_navigation(navigation), m_savedPosts(savedPosts),
      m_zwUebernahme(zwUebernahme), m_showZWSave(showZWSave),
      m_model(new ZaehlerWertListModel(this)),
      m_held(new HeldDeletion(
          m_repositories, messages,
          [this](HeldDeletion::Entry entry) {
              // A held deletion goes out as a press whose shown row is the entry itself, so a
              // refusal can put the row back. It never advances to the next meter.
              startWrite(ZWEvents::deleteZW, {entry.write, entry, false});
          },
          this)),
      m_events(
          this, [this](ZWEvent event) { return handle(std::move(event)); },
          [this](bool) { emit busyChanged(); })
{
    if (savedPosts) {
        // Every change of the queue recounts it: the marks follow.
        connect(savedPosts, &SavedPostsCubit::countChanged, this, &GetZWBloc::markWaiting);
    }
    connect(m_held, &HeldDeletion::holdingChanged, this, &GetZWBloc::deletionHeldChanged);
}

GetZWBloc::~GetZWBloc()
{
    // A deletion still held when the bloc dies is launched directly, bypassing the queue and the
    // list, so it still reaches the service.
    if (auto entry = m_held->take()) {
        launch(std::move(entry->write));
    }
}

void GetZWBloc::markWaiting()
{
    // No list is loaded, so there are no rows to mark.
    if (m_zaehlerIdent.isEmpty()) {
        return;
    }
    try {
        // A failure to read the queue only costs the marks, so it is logged and not shown.
        m_model->setWaitingDates(
            m_repositories()->writes().queuedDates(m_zaehlerIdent, m_listIsZaehler));
    } catch (const std::exception& error) {
        qWarning().noquote() << "Waiting readings not marked:" << error.what();
    }
}

void GetZWBloc::correctQueued(const QString& identZaehler, const QString& entryId,
                              const QString& sequence)
{
    // Non-numeric ids become 0. Only one correction is kept, and a later call replaces it. The
    // next save for the same meter and view consumes it.
    m_correction = Correction{
        identZaehler, m_navigation.isZaehlerView(), {entryId.toLongLong(), sequence.toLongLong()}};
}

void GetZWBloc::add(ZWEvent event)
{
    m_events.add(std::move(event));
}

ZWEvent GetZWBloc::listEvent(ZWEvents kind) const
{
    // A list event always targets the meter on screen and the current view, and carries no write.
    return {kind, m_shownIdent, m_navigation.isZaehlerView(), nullptr};
}

void GetZWBloc::emitState(Kind kind, const QString& message)
{
    // A save always publishes: the reactions below belong to every save.
    if (kind == m_kind && kind != ZWLoaded && kind != SavedZW && message == m_message) {
        return;
    }
    m_kind = kind;
    m_message = message;
    emit stateChanged(kind);
}

QCoro::Task<> GetZWBloc::handle(ZWEvent event)
{
    switch (event.kind) {
    case ZWEvents::fetchList:
    case ZWEvents::refreshList:
        // Each handler is awaited, so SerialEvents holds back the next event until this one is
        // done.
        co_await handleList(std::move(event));
        break;
    case ZWEvents::saveZW:
    case ZWEvents::deleteZW:
        co_await handleWrite(std::move(event));
        break;
    }
}

QCoro::Task<> GetZWBloc::handleList(ZWEvent event)
{
    const QPointer<GetZWBloc> self(this);
    const bool refresh = event.kind == ZWEvents::refreshList;
    emitState(ZWLoading);
    try {
        const auto repository = m_repositories();
        // The view is taken from the event, so a queued load keeps the view it was made for.
        repository->setZaehlerView(event.isZaehler);
        // Not a conditional expression: GCC mishandles a co_await in either branch of one.
        ListAnswer<ZaehlerWertResponse> reply;
        if (event.isZaehler) {
            reply = co_await repository->getListeZaehlerWerte(event.identZaehler, refresh);
        } else {
            reply = co_await repository->getListeZaehlerLSWerte(event.identZaehler, refresh);
        }
        const auto& answer = reply.list;
        if (!self) {
            co_return;
        }
        if (event.identZaehler != m_shownIdent) {
            co_return; // paged on meanwhile: the list of the meter now shown is on its way
        }
        if (!answer) {
            if (refresh) {
                throw std::runtime_error(noAnswer);
            }
            co_return; // the loading indicator stays
        }
        // The model and identity are set first because applyValidPeriod and markWaiting read
        // m_zaehlerIdent and m_listIsZaehler. The state is published last, once the list is
        // complete.
        m_response = answer;
        m_offlineNote = ::offlineNote(reply);
        m_zaehlerIdent = event.identZaehler;
        m_listIsZaehler = event.isZaehler;
        m_model->setResponse(answer);
        applyValidPeriod();
        markWaiting();
        emitState(ZWLoaded);
    } catch (const std::exception& error) {
        if (self) {
            emitState(ZWError, QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<> GetZWBloc::handleWrite(ZWEvent event)
{
    const QPointer<GetZWBloc> self(this);
    // The write was already started by launch. Waiting here only places its completion in the
    // queue, so the refresh that savedZW adds comes after it.
    const WriteResult result = co_await event.write->wait();
    if (!self) {
        co_return;
    }
    qInfo().noquote() << (event.kind == ZWEvents::deleteZW ? "Deleted:" : "Saved:")
                      << result.kept();
    // result.queued is passed on as the count published with SavedZW.
    if (result.kept()) {
        savedZW(result.queued);
    }
}

std::shared_ptr<PendingWrite> GetZWBloc::launch(ReadingWrite write) const
{
    auto pending = PendingWrite::start(m_repositories(), std::move(write));
    // This captures the cubit pointers rather than this, and uses the write as its context, so
    // holders are still told after the bloc is gone (the destructor's case).
    const auto tellHolders = [savedPosts = m_savedPosts,
                              zwUebernahme = m_zwUebernahme](const WriteResult& result) {
        if (!result.kept()) {
            return;
        }
        if (savedPosts) {
            savedPosts->showPosts(result.queued);
        }
        if (zwUebernahme) {
            zwUebernahme->updateZWBtnState(true);
        }
    };
    // This covers a write that finished inside start, so the holders are told in either case.
    if (pending->finished()) {
        tellHolders(pending->result());
    } else {
        connect(pending.get(), &PendingWrite::done, pending.get(), tellHolders);
    }
    return pending;
}

void GetZWBloc::startWrite(ZWEvents kind, ReadingPress press)
{
    auto pending = launch(press.write);
    // Unlike tellHolders, this needs the bloc. It is connected with this as context, so it is
    // dropped together with the bloc.
    const auto showInList = [this, press](const WriteResult& result) {
        const ReadingWrite& write = press.write;
        const bool listed =
            write.identZaehler == m_zaehlerIdent && write.isZaehler == m_listIsZaehler;
        if (result.outcome == WriteResult::Outcome::Queued) {
            // Shown in the list the moment it is queued, before the events ahead of it are done.
            showQueued(write);
        }
        // Saves carry no shown row, so only held deletions are restored here, and only while the
        // list still shows their meter.
        if (result.outcome == WriteResult::Outcome::Refused && press.shownRow && listed) {
            // The service still holds the reading: the list must too.
            m_model->restoreRow(press.shownRow->row, press.shownRow->reading);
        }
        // advance is set only by a save under the "saveAndNext" preference; deletions pass false.
        if (result.kept() && press.advance) {
            emit advanceRequested(write.identZaehler);
        }
    };
    if (pending->finished()) {
        showInList(pending->result());
    } else {
        connect(pending.get(), &PendingWrite::done, this, showInList);
    }
    // The event is keyed by the write's own meter and view, not by whatever is shown when it runs.
    add({kind, pending->write().identZaehler, pending->write().isZaehler, std::move(pending)});
}

void GetZWBloc::showQueued(const ReadingWrite& write)
{
    if (write.identZaehler == m_zaehlerIdent && write.isZaehler == m_listIsZaehler) {
        // A deletion is shown with the value -1.0, the same value that deleteReading writes into
        // the preferences.
        m_model->showReading(write.datum, write.deletion ? -1.0 : write.wert);
        markWaiting();
    }
}

void GetZWBloc::savedZW(int count)
{
    // SavedZW is always published, even twice in a row, and a fresh list load is queued behind it.
    m_savedCount = count;
    emitState(SavedZW);
    add(listEvent(ZWEvents::refreshList));
}

void GetZWBloc::showMeter(const QString& ident)
{
    m_shownIdent = ident;
    m_preferences.setString(PrefKey::zaehlerIdent, ident);
    // Staying on the same meter keeps its rows visible while they reload.
    if (ident != m_zaehlerIdent) {
        // The readings of the meter paged away from must not stay under this one's page.
        m_model->setResponse(nullptr);
        m_zaehlerIdent.clear();
    }
    // Only the first call after a page change fetches. pageChanged clears the flag.
    if (!m_navigation.requestLoading()) {
        m_navigation.setRequestLoading(true);
        add(listEvent(ZWEvents::fetchList));
    }
}

void GetZWBloc::pageChanged(int position)
{
    qInfo().noquote() << "Changed" << position;
    // Leaving a page sends the held deletion, drops any open question together with its press, and
    // hides the save button.
    sendHeldDeletion();
    dismissConcern();
    if (m_showZWSave) {
        m_showZWSave->showZWBtn(false);
    }
    m_navigation.setRequestLoading(false);
}

QString GetZWBloc::valueEdited(const QString& text)
{
    const QString filtered = ZWValueValidator::filter(text);
    if (m_showZWSave) {
        // The button shows only while the filtered text is non-empty.
        m_showZWSave->showZWBtn(!filtered.isEmpty());
    }
    return filtered;
}

int GetZWBloc::save(const QString& valueText, const QString& date)
{
    if (valueText.isEmpty()) {
        m_messages.showInfoToast(QString::fromUtf8(noValueMessage));
        return NotSaved;
    }
    // Date and value are stored before validation, so refused input is stored as well.
    m_preferences.setString(PrefKey::zwSaveDate, date);
    m_preferences.setString(PrefKey::zwSaveWert, valueText);
    const auto number = ZWValueValidator::toNumber(valueText);
    if (date.isEmpty() || !number || m_shownIdent.isEmpty()) {
        m_messages.showErrorToast(QString::fromUtf8(badInputMessage));
        return NotSaved;
    }
    ReadingPress press{pressedWrite(date), std::nullopt, advancesAfterSave()};
    press.write.identZaehler = m_shownIdent;
    press.write.isZaehler = m_navigation.isZaehlerView();
    press.write.wert = *number;
    // Questions are asked only when the model holds this meter's loaded list; otherwise the save
    // goes out at once. An unparsable date reaches forSave as an invalid QDate.
    const bool listed = press.write.identZaehler == m_zaehlerIdent &&
                        press.write.isZaehler == m_listIsZaehler && m_kind == ZWLoaded;
    auto concerns =
        listed ? SaveConcerns::forSave(
                     m_model->rows(),
                     QDate::fromString(date, QString::fromLatin1(ReadingDateField::readingFormat)),
                     *number)
               : std::vector<SaveConcern>();
    if (!concerns.empty()) {
        m_asked.ask(std::move(press), std::move(concerns));
        emit concernChanged();
        return Asking;
    }
    sendPress(std::move(press));
    return Saved;
}

void GetZWBloc::sendPress(ReadingPress press)
{
    // A deletion still held goes first: the service sees the presses in their order.
    sendHeldDeletion();
    ReadingWrite& write = press.write;
    // A correction for another meter or view stays pending.
    if (m_correction && m_correction->identZaehler == write.identZaehler &&
        m_correction->isZaehler == write.isZaehler) {
        write.corrects = m_correction->entry;
        m_correction.reset();
    }
    startWrite(ZWEvents::saveZW, std::move(press));
    if (m_showZWSave) {
        m_showZWSave->showZWBtn(false);
    }
}

bool GetZWBloc::advancesAfterSave() const
{
    // If the preference was never set, the save does not advance.
    return m_preferences.boolean(PrefKey::saveAndNext).value_or(false);
}

QString GetZWBloc::concernText() const
{
    return m_asked.current() ? m_asked.current()->text : QString();
}

QString GetZWBloc::concernConfirm() const
{
    return m_asked.current() ? m_asked.current()->confirmLabel : QString();
}

bool GetZWBloc::confirmConcern()
{
    auto press = m_asked.confirm();
    // This is emitted on every confirm, so the screen moves to the next question or closes.
    emit concernChanged();
    if (!press) {
        return false;
    }
    sendPress(std::move(*press));
    return true;
}

void GetZWBloc::dismissConcern()
{
    if (m_asked.dismiss()) {
        emit concernChanged();
    }
}

void GetZWBloc::refuseValue()
{
    m_messages.showErrorToast(QString::fromUtf8(badInputMessage));
}

void GetZWBloc::deleteReading(int row)
{
    const ZaehlerWertModel* reading = m_model->at(row);
    // Deleting needs a real row, a loaded list and a row the model marks deletable.
    if (!reading || m_zaehlerIdent.isEmpty() ||
        !m_model->data(m_model->index(row), ZaehlerWertListModel::DeletableRole).toBool()) {
        return;
    }
    const QString date = reading->date.value_or(QString());
    qInfo().noquote() << date;
    m_preferences.setString(PrefKey::zwSaveDate, date);
    m_preferences.setString(PrefKey::zwSaveWert, QStringLiteral("-1"));
    ReadingWrite write = pressedWrite(date);
    write.identZaehler = m_zaehlerIdent;
    // The write uses the loaded list's meter and view, because the row belongs to that list, not
    // necessarily to the page shown.
    write.isZaehler = m_listIsZaehler;
    write.wert = -1;
    write.deletion = true;
    HeldDeletion::Entry entry{std::move(write), row, *reading};
    // The row disappears at once. The entry keeps its position and reading for undo or for a
    // refusal.
    m_model->removeRow(row);
    m_held->hold(std::move(entry));
}

void GetZWBloc::undoDeletion()
{
    const auto entry = m_held->undo();
    // If the list now shows another meter, the undone row is not put back into it.
    if (entry && entry->write.identZaehler == m_zaehlerIdent &&
        entry->write.isZaehler == m_listIsZaehler) {
        m_model->restoreRow(entry->row, entry->reading);
    }
}

void GetZWBloc::sendHeldDeletion()
{
    m_held->sendNow();
}

void GetZWBloc::applyValidPeriod()
{
    const auto period = m_repositories()->lists().knownValidPeriod(m_zaehlerIdent);
    // If no period is known, both bounds are set to invalid dates.
    m_model->setValidPeriod(period ? period->first : QDate(), period ? period->second : QDate());
}

ReadingWrite GetZWBloc::pressedWrite(const QString& date) const
{
    ReadingWrite write;
    write.datum = date;
    // Absent preferences give empty strings. Callers fill in meter, view and value.
    write.lsNr = m_preferences.string(PrefKey::lsNr).value_or(QString());
    write.loginname = m_preferences.string(PrefKey::loginname).value_or(QString());
    return write;
}

#include "moc_GetZWBloc.cpp"
