#include "GetZWBloc.h"

#include "api/Repository.h"
#include "platform/PreferencesStore.h"
#include "utilities/AppGlobals.h"
#include "utilities/PrefKeys.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/bloc/ShowZWSaveCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"
#include "views/zaehler/bloc/ZWValueValidator.h"
#include "widgets/messages/UserMessages.h"

#include <QDebug>

namespace {
const char* const noAnswer = "Die Zählerwerte konnten nicht geladen werden.";
}

GetZWBloc::GetZWBloc(RepositoryFactory repositories, PreferencesStore& preferences,
                     AppGlobals& globals, SavedPostsCubit* savedPosts,
                     ZWUebernahmeCubit* zwUebernahme, ShowZWSaveCubit* showZWSave, QObject* parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_preferences(preferences),
      m_globals(globals), m_savedPosts(savedPosts), m_zwUebernahme(zwUebernahme),
      m_showZWSave(showZWSave), m_model(new ZaehlerWertListModel(this)),
      m_events(
          this, [this](ZWEvents event) { return handle(event); },
          [this](bool) { emit busyChanged(); })
{}

void GetZWBloc::add(ZWEvents event)
{
    m_events.add(event);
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

QCoro::Task<> GetZWBloc::handle(ZWEvents event)
{
    switch (event) {
    case ZWEvents::fetchList:
        co_await handleList(false);
        break;
    case ZWEvents::refreshList:
        co_await handleList(true);
        break;
    case ZWEvents::saveZW:
    case ZWEvents::deleteZW:
        co_await handleWrite();
        break;
    }
}

QCoro::Task<> GetZWBloc::handleList(bool refresh)
{
    const QPointer<GetZWBloc> self(this);
    emitState(ZWLoading);
    try {
        m_zaehlerIdent = m_preferences.string(PrefKey::zaehlerIdent).value_or(QString());
        const QString ident = m_zaehlerIdent;
        const auto repository = m_repositories();
        std::shared_ptr<ZaehlerWertResponse> answer;
        if (m_globals.isZaehlerView()) {
            answer = co_await repository->getListeZaehlerWerte(ident, refresh);
        } else {
            answer = co_await repository->getListeZaehlerLSWerte(ident, refresh);
        }
        if (!self) {
            co_return;
        }
        if (!answer) {
            if (refresh) {
                throw std::runtime_error(noAnswer);
            }
            co_return; // the loading indicator stays
        }
        m_response = answer;
        m_model->setResponse(answer);
        emitState(ZWLoaded);
    } catch (const std::exception& error) {
        if (self) {
            emitState(ZWError, QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<> GetZWBloc::handleWrite()
{
    const QPointer<GetZWBloc> self(this);
    try {
        const QString ident = m_preferences.string(PrefKey::zaehlerIdent).value_or(QString());
        const auto wert = m_preferences.string(PrefKey::zwSaveWert);
        const auto date = m_preferences.string(PrefKey::zwSaveDate);
        const QString value = wert.value_or(QString()).replace(QLatin1Char(','), QLatin1Char('.'));
        const bool hasDate = date && !date->isEmpty();
        const auto repository = m_repositories();
        if (hasDate && wert && !value.isEmpty() && value != QLatin1String("-1")) {
            const auto number = ZWValueValidator::toNumber(value);
            if (!number) {
                throw std::runtime_error("Invalid double: " + value.toStdString());
            }
            const bool saved = co_await repository->saveZW(ident, *date, *number);
            qInfo().noquote() << "Saved:" << saved;
            const int count = repository->savedZaehlerWerte();
            if (self && saved) {
                savedZW(count);
            }
        } else if (hasDate && value == QLatin1String("-1")) {
            const bool deleted = co_await repository->deleteZW(ident, *date);
            qInfo().noquote() << "Deleted:" << deleted;
            const int count = repository->savedZaehlerWerte();
            if (self && deleted) {
                savedZW(count);
            }
        } else {
            showErrorToast(QString::fromUtf8(badInputMessage));
        }
    } catch (const std::exception& error) {
        if (self) {
            emitState(ZWError, QString::fromUtf8(error.what()));
        }
    }
}

void GetZWBloc::savedZW(int count)
{
    m_savedCount = count;
    emitState(SavedZW);
    if (m_savedPosts) {
        m_savedPosts->showPosts(count);
    }
    if (m_zwUebernahme) {
        m_zwUebernahme->updateZWBtnState(true);
    }
    add(ZWEvents::refreshList);
}

void GetZWBloc::showMeter(const QString& ident)
{
    m_preferences.setString(PrefKey::zaehlerIdent, ident);
    if (!m_globals.requestLoading()) {
        m_globals.setRequestLoading(true);
        add(ZWEvents::fetchList);
    }
}

void GetZWBloc::pageChanged(int position)
{
    qInfo().noquote() << "Changed" << position;
    if (m_showZWSave) {
        m_showZWSave->showZWBtn(false);
    }
    m_globals.setRequestLoading(false);
}

QString GetZWBloc::valueEdited(const QString& text)
{
    const QString filtered = ZWValueValidator::filter(text);
    if (m_showZWSave) {
        m_showZWSave->showZWBtn(!filtered.isEmpty());
    }
    return filtered;
}

bool GetZWBloc::save(const QString& valueText, const QString& date)
{
    if (valueText.isEmpty()) {
        showInfoToast(QString::fromUtf8(noValueMessage));
        return false;
    }
    m_preferences.setString(PrefKey::zwSaveDate, date);
    m_preferences.setString(PrefKey::zwSaveWert, valueText);
    add(ZWEvents::saveZW);
    if (m_showZWSave) {
        m_showZWSave->showZWBtn(false);
    }
    return true;
}

void GetZWBloc::deleteReading(int row)
{
    const ZaehlerWertModel* reading = m_model->at(row);
    if (!reading) {
        return;
    }
    const QString date = reading->date.value_or(QString());
    qInfo().noquote() << date;
    m_preferences.setString(PrefKey::zwSaveDate, date);
    m_preferences.setString(PrefKey::zwSaveWert, QStringLiteral("-1"));
    add(ZWEvents::deleteZW);
    m_model->removeRow(row);
}
