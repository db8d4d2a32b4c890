/*
 * Searches the meter numbers cached on this device for the stored login and opens a hit as the
 * walk through property, flat and meter would. Typed text and camera scans both end in search,
 * which fills MeterSearchModel and sets the message. open then writes the chosen property and, for
 * flat meters, the flat to the preferences.
 */
#include "MeterSearchState.h"

#include "platform/barcode/BarcodeScanner.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

MeterSearchState::MeterSearchState(LocalStore& store, PreferencesStore& preferences,
                                   ZWUebernahmeCubit* zwUebernahme, BarcodeScanner* scanner,
                                   QObject* parent)
    : QObject(parent), m_search(store), m_preferences(preferences), m_zwUebernahme(zwUebernahme),
      m_scanner(scanner), m_model(new MeterSearchModel(this))
{}

QCoro::Task<> MeterSearchState::scanAndSearch()
{
    if (!m_scanner) {
        co_return;
    }
    const QPointer<MeterSearchState> self(this);
    // Made before the await: GCC destroys the temporaries of a call inside a co_await twice.
    auto scan = m_scanner->scan(
        {.qrCodeOnly = false, .torchSwitch = true, .cancelLabel = QStringLiteral("Abbrechen")});
    const auto code = co_await std::move(scan);
    // After the await the state may be gone, or the scan produced no code; either way nothing is
    // searched.
    if (!self || !code) {
        co_return;
    }
    // scanned goes out first, so the search field can show the text before the results change.
    emit scanned(*code);
    search(*code);
}

void MeterSearchState::search(const QString& text)
{
    // Text that normalises to nothing clears hits and message instead of showing the not-found
    // text.
    if (MeterSearch::normalised(text).isEmpty()) {
        m_model->setHits({});
        setMessage({});
        return;
    }
    // The login name stored at this moment is passed to the search along with the text.
    const QString loginname = m_preferences.string(PrefKey::loginname).value_or(QString());
    m_model->setHits(m_search.find(text, loginname));
    setMessage(m_model->count() == 0 ? QString::fromUtf8(notFoundMessage) : QString());
}

MeterHitRow MeterSearchState::open(int row)
{
    const MeterHitRow hit = m_model->rowAt(row);
    if (!hit.valid) {
        return hit;
    }
    m_preferences.setString(PrefKey::lsNr, hit.lsProperty.nr);
    // For a meter of the property itself, the stored flat is left as it was.
    if (!hit.propertyMeter) {
        m_preferences.setString(PrefKey::wohnungIdent, hit.flat.ident);
    }
    if (m_zwUebernahme) {
        m_zwUebernahme->updateZWBtnState(false);
    }
    return hit;
}

void MeterSearchState::setMessage(const QString& message)
{
    // Only a real change emits messageChanged, so repeating a search with the same outcome is
    // silent.
    if (message != m_message) {
        m_message = message;
        emit messageChanged();
    }
}

#include "moc_MeterSearchState.cpp"
