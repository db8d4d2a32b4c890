/*
 * Backs the view of the offline queue. reload reads each post of the save box, keeps only one
 * property's posts when a filter is set, and builds a row with its ledger state, whether another
 * login wrote it, and labels looked up in the cached meter lists. A ledger change or a new filter
 * rebuilds the rows. resend, discard and submit act through the ledger and SavedPostsCubit.
 * correction prepares the reading screen for one queued post: it fills its own meter model, sets
 * lsNr in preferences and the view in navigation, and answers the arguments for that screen.
 */
#include "PendingReadingsState.h"

#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/MessageSink.h"
#include "service/MeterDirectory.h"
#include "service/PostAuthor.h"
#include "service/QueueLedger.h"
#include "service/Repository.h"
#include "store/BoxNames.h"
#include "store/ListBox.h"
#include "store/LocalStore.h"
#include "views/shared/FlatRow.h"
#include "views/shared/PropertyRow.h"
#include "views/zaehler/bloc/ReadingNavigation.h"
#include "views/zaehler/bloc/SavedPostsCubit.h"
#include "views/zaehler/model/ReadingFormat.h"
#include "views/zaehler/model/ZaehlerListModel.h"

#include <QDebug>

namespace {
QString propertyLabel(const MeterPlace& place, const QString& lsNr)
{
    // For lsNr 12 with street S and town T the label is "Liegenschaft 12 · S, T"; the town is
    // added only when a street is known.
    QString label = QStringLiteral("Liegenschaft ") + lsNr;
    if (place.property && place.property->strasse) {
        label += QStringLiteral(" · ") + *place.property->strasse;
        if (place.property->ort) {
            label += QStringLiteral(", ") + *place.property->ort;
        }
    }
    return label;
}

QString flatLabel(const MeterPlace& place, bool isZaehler)
{
    // A property meter shows this text whatever flat the directory found.
    if (!isZaehler) {
        return QStringLiteral("Zähler der Liegenschaft");
    }
    if (!place.flat) {
        return QStringLiteral("Wohnung unbekannt");
    }
    // A flat without nr shows "–"; a missing or empty lage adds nothing.
    QString label = QStringLiteral("Wohnung ") +
                    (place.flat->nr ? QString::number(*place.flat->nr) : QStringLiteral("–"));
    if (place.flat->lage && !place.flat->lage->isEmpty()) {
        label += QStringLiteral(" · ") + *place.flat->lage;
    }
    return label;
}

// The property the correction opens, as far as the cached lists know it.
PropertyRow propertyRowOf(const MeterPlace& place, const QString& lsNr)
{
    PropertyRow row;
    row.valid = true;
    row.nr = lsNr;
    if (place.property) {
        row.strasse = place.property->strasse.value_or(QString());
        row.plz = place.property->plz.value_or(QString());
        row.ort = place.property->ort.value_or(QString());
    }
    // Built even without a property, which then gives a single space.
    row.plzOrt = row.plz + QLatin1Char(' ') + row.ort;
    return row;
}

// No flat (an invalid row) for a property meter or a flat the cache does not know.
FlatRow flatRowOf(const MeterPlace& place)
{
    FlatRow row;
    if (place.flat) {
        row.valid = true;
        // Fields the cache lacks become empty strings while the row stays valid.
        row.ident = place.flat->ident.value_or(QString());
        row.lage = place.flat->lage.value_or(QString());
        row.nutzerText = place.flat->nutzer.value_or(QString());
    }
    return row;
}
} // namespace

PendingReadingsState::PendingReadingsState(LocalStore& store, QueueLedger& ledger,
                                           RepositoryFactory repositories,
                                           PreferencesStore& preferences, MessageSink& messages,
                                           ReadingNavigation& navigation,
                                           SavedPostsCubit* savedPosts, QObject* parent)
    : QObject(parent), m_store(store), m_ledger(ledger), m_repositories(std::move(repositories)),
      m_preferences(preferences), m_messages(messages), m_navigation(navigation),
      m_savedPosts(savedPosts), m_model(new PendingReadingsModel(this)),
      m_meters(new ZaehlerListModel(this))
{
    // Every ledger change rebuilds the rows; the reload here fills the model before any view reads
    // it.
    connect(&ledger, &QueueLedger::changed, this, &PendingReadingsState::reload);
    reload();
}

void PendingReadingsState::setFilter(const QString& lsNr)
{
    // The same filter again sends no signal and does no reload.
    if (lsNr == m_filter) {
        return;
    }
    m_filter = lsNr;
    emit filterChanged();
    reload();
}

QString PendingReadingsState::emptyText() const
{
    // An empty filter stands for all properties.
    return m_filter.isEmpty()
               ? QStringLiteral("Alle Werte sind übertragen. Es wartet nichts.")
               : QStringLiteral("Für Liegenschaft %1 wartet kein Wert mehr.").arg(m_filter);
}

QString PendingReadingsState::otherLoginsText() const
{
    // Zero gives an empty text, so the line can be hidden.
    return m_otherLogins > 0 ? otherLoginsWaitingText(m_otherLogins) : QString();
}

void PendingReadingsState::reload()
{
    std::vector<PendingReading> rows;
    int otherLogins = 0;
    // If reading the queue throws, the rows gathered before the failure are still shown, and the
    // count of other logins covers only those rows.
    try {
        const auto& queue = m_store.listBox(BoxNames::saveBoxName);
        const MeterDirectory directory(m_store);
        const QString login = m_preferences.string(PrefKey::loginname).value_or(QString());
        // The filter is checked after decoding the post, so a post of another property needs no
        // directory lookup and is not counted among other logins.
        for (int i = 0; i < queue.length(); ++i) {
            PendingReading row;
            row.id = queue.idAt(i);
            row.sequence = queue.sequenceAt(i);
            row.write = ReadingWrite::fromPost(queue.getAt(i));
            if (!m_filter.isEmpty() && row.write.lsNr != m_filter) {
                continue;
            }
            row.state = m_ledger.stateOf(row.id, row.sequence);
            // Counts the rows that passed the filter and were not written by the current login.
            row.otherLogin = !writtenBy(queue.getAt(i), login);
            otherLogins += row.otherLogin ? 1 : 0;
            const MeterPlace place = directory.find(row.write.identZaehler, row.write.isZaehler,
                                                    row.write.lsNr, row.write.loginname);
            row.propertyLabel = propertyLabel(place, row.write.lsNr);
            row.flatLabel = flatLabel(place, row.write.isZaehler);
            row.meterLabel = place.meterLabel(row.write.identZaehler);
            rows.push_back(std::move(row));
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "Queue not read for its view:" << error.what();
    }
    m_model->setRows(std::move(rows));
    // otherLoginsChanged is emitted only when the count moves.
    if (otherLogins != m_otherLogins) {
        m_otherLogins = otherLogins;
        emit otherLoginsChanged();
    }
}

void PendingReadingsState::submit()
{
    // The same resubmission pass the meter list starts, with a SavedPostsCubit that may be null.
    SavedPostsCubit::resubmit(m_repositories(), m_savedPosts);
}

void PendingReadingsState::resend(int row)
{
    if (const PendingReading* reading = m_model->at(row)) {
        // The retry goes to the ledger before the pass starts; an invalid row does neither.
        m_ledger.retry(reading->id, reading->sequence);
        submit();
    }
}

QString PendingReadingsState::discardQuestion(int row) const
{
    const PendingReading* reading = m_model->at(row);
    if (!reading) {
        return {};
    }
    // The value text comes from ValueRole, so the question shows the value as the list formats it.
    const QString value =
        m_model->data(m_model->index(row), PendingReadingsModel::ValueRole).toString();
    return QStringLiteral("Den Wert %1 von Zähler %2 vom %3 verwerfen? Er wird nicht an den "
                          "Dienst gesendet und nur im Protokoll der verworfenen Werte "
                          "aufbewahrt.")
        .arg(value, reading->meterLabel, reading->write.datum);
}

bool PendingReadingsState::discard(int row)
{
    const PendingReading* reading = m_model->at(row);
    if (!reading) {
        return false;
    }
    try {
        // A false answer from the ledger shows no toast and returns false; only an exception shows
        // the error toast.
        if (m_ledger.discard(reading->id, reading->sequence)) {
            m_messages.showInfoToast(QStringLiteral("Wert verworfen."));
            return true;
        }
    } catch (const std::exception& error) {
        // Still queued: nothing is lost, and the reader is told.
        m_messages.showErrorToast(QStringLiteral("Verwerfen nicht möglich: ") +
                                  QString::fromUtf8(error.what()));
    }
    return false;
}

QVariantMap PendingReadingsState::correction(int row)
{
    const PendingReading* reading = m_model->at(row);
    // An invalid row returns an empty map and leaves preferences and navigation untouched.
    if (!reading) {
        return {};
    }
    const ReadingWrite& write = reading->write;
    const MeterPlace place = MeterDirectory(m_store).find(write.identZaehler, write.isZaehler,
                                                          write.lsNr, write.loginname);
    // The meter's position in the cached list, used as the screen's start page.
    int position = place.position;
    if (place.meters) {
        m_meters->setMeters(place.owner, place.meters);
    } else {
        // The lists were never cached here: the reading screen shows this one meter.
        auto alone = std::make_shared<std::vector<ZaehlerModel>>(1);
        alone->front().ident = write.identZaehler;
        m_meters->setMeters(alone, alone.get());
        position = 0;
    }
    // A post that is not a Zaehler reading opens the property's own meters.
    m_meters->setPropertyMeters(!write.isZaehler);
    // The reading screen and its queries follow the opened property and view.
    m_preferences.setString(PrefKey::lsNr, write.lsNr);
    m_navigation.setIsZaehlerView(write.isZaehler);
    // entryId and sequence go back as strings, the form correctQueued takes; a deletion opens with
    // an empty value field, any other post with its value formatted by meterValueText.
    return {{QStringLiteral("lsProperty"), QVariant::fromValue(propertyRowOf(place, write.lsNr))},
            {QStringLiteral("flat"), QVariant::fromValue(flatRowOf(place))},
            {QStringLiteral("meters"), QVariant::fromValue(m_meters)},
            {QStringLiteral("startPosition"), position},
            {QStringLiteral("date"), write.datum},
            {QStringLiteral("valueText"),
             write.deletion ? QString() : ReadingFormat::meterValueText(write.wert, true)},
            {QStringLiteral("entryId"), QString::number(reading->id)},
            {QStringLiteral("sequence"), QString::number(reading->sequence)}};
}

#include "moc_PendingReadingsState.cpp"
