/*
 * Keeps the field's selected date in step with TapCubit in both directions. TapCubit's
 * stateChanged pulls its date in through followTapCubit, and choose() pushes a picked date back
 * with sendData. A tap runs openPickerTask, which awaits the meter's valid period from a
 * repository made for that tap, then either emits pickerRequested with those bounds or sets the
 * hint. Dates pass between text and QDate only through readingFormat.
 */
#include "ReadingDateField.h"

#include "common/ReadingDate.h"
#include "preferences/PrefKeys.h"
#include "preferences/PreferencesStore.h"
#include "service/Repository.h"
#include "views/zaehler/bloc/TapCubit.h"

#include <QDebug>

namespace {
QDate parsed(const QString& text)
{
    return QDate::fromString(text, QString::fromLatin1(ReadingDateField::readingFormat));
}

QString formatted(const QDate& date)
{
    return date.toString(QString::fromLatin1(ReadingDateField::readingFormat));
}
} // namespace

// An empty or malformed initialDate leaves m_selected invalid, so text() stays empty until
// TapCubit or choose() supplies a date.
ReadingDateField::ReadingDateField(RepositoryFactory repositories, PreferencesStore& preferences,
                                   TapCubit* tapCubit, const QString& initialDate, QObject* parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_preferences(preferences),
      m_tapCubit(tapCubit), m_selected(parsed(initialDate))
{
    if (tapCubit) {
        connect(tapCubit, &TapCubit::stateChanged, this, &ReadingDateField::followTapCubit);
        // Run once here so that a TapCubit date that already parses overrides initialDate.
        followTapCubit();
    }
}

void ReadingDateField::followTapCubit()
{
    if (!m_tapCubit) {
        return;
    }
    const QDate date = parsed(m_tapCubit->date());
    // An unparsable TapCubit date keeps the current selection and emits nothing.
    if (!date.isValid()) {
        return;
    }
    m_selected = date;
    emit selectedChanged();
    emit dateReported(formatted(date));
}

QString ReadingDateField::text() const
{
    return m_selected.toString(m_displayFormat);
}

QString ReadingDateField::selectedText() const
{
    return formatted(m_selected);
}

void ReadingDateField::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    // The format shares selectedChanged with the date, so QML rereads text after a format change.
    emit selectedChanged();
}

QDate ReadingDateField::pickerInitialDate(const QDate& selected, const QDate& von, const QDate& bis)
{
    const QDateTime day = selected.startOfDay();
    // For example, a selected day equal to von counts 0 days and is kept, while a day after bis or
    // an invalid selected date gives bis.
    const bool inside = selected.isValid() && daysBetween(von.startOfDay(), day) >= 0 &&
                        daysBetween(day, bis.startOfDay()) >= 0;
    return inside ? selected : bis;
}

QCoro::Task<> ReadingDateField::openPickerTask()
{
    // The field can be destroyed while the repository is awaited; self is checked after the await,
    // before any member is touched.
    const QPointer<ReadingDateField> self(this);
    // Without a stored zaehlerIdent the service is asked with an empty ident.
    const QString ident = m_preferences.string(PrefKey::zaehlerIdent).value_or(QString());
    const auto repository = m_repositories();
    const auto period = co_await repository->getGueltigerZeitraum(ident);
    if (!self) {
        co_return;
    }
    // A period the repository could not give at all: the picker stays closed and the hint explains
    // why.
    if (!period) {
        setHint(QStringLiteral("Zeitraum des Zählers unbekannt: Das Datum ist wählbar, sobald "
                               "der Zähler einmal mit Verbindung geöffnet wurde."));
        co_return;
    }
    // An absent or non-string key gives an empty text, which parsed() turns into an invalid date,
    // so both cases reach the hint branch below.
    const auto text = [&](const char* key) {
        const auto it = period->find(key);
        return it != period->end() && it->is_string()
                   ? QString::fromStdString(it->get<std::string>())
                   : QString();
    };
    const QDate von = parsed(text("Von"));
    const QDate bis = parsed(text("Bis"));
    if (!von.isValid() || !bis.isValid()) {
        qInfo().noquote() << "No valid period for" << ident;
        setHint(QStringLiteral("Der Dienst nennt für diesen Zähler keinen gültigen Zeitraum."));
        co_return;
    }
    // Clears a hint left by an earlier failed tap; setHint emits only when the text changes.
    setHint({});
    emit pickerRequested(von, bis, pickerInitialDate(m_selected, von, bis));
}

void ReadingDateField::setHint(const QString& hint)
{
    if (hint != m_hint) {
        m_hint = hint;
        emit hintChanged();
    }
}

bool ReadingDateField::choose(const QDate& date)
{
    if (!date.isValid() || date == m_selected) {
        return false;
    }
    m_selected = date;
    emit selectedChanged();
    emit dateReported(formatted(date));
    if (m_tapCubit) {
        // sendData always emits stateChanged, which followTapCubit listens to, so the same date is
        // taken again and both signals can fire a second time.
        m_tapCubit->sendData(formatted(date));
    }
    return true;
}

#include "moc_ReadingDateField.cpp"
