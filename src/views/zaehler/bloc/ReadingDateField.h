#pragma once

#include "service/RepositoryFactory.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class PreferencesStore;
class TapCubit;

// The logic of the reading date field MyTextFieldDatePicker: the selected date that
// follows TapCubit, the valid period of the opened meter as the picker's bounds, the picker's
// initial date, and the choice that updates TapCubit. The QML field draws `text` read-only,
// calls openPicker() on a tap, opens its picker on pickerRequested and hands the picked day
// to choose().
class ReadingDateField : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    // The shown text in displayFormat.
    Q_PROPERTY(QString text READ text NOTIFY selectedChanged)
    // The selected date as "dd.MM.yyyy" (what the screen saves with).
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectedChanged)
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY selectedChanged)
    Q_PROPERTY(
        QString displayFormat READ displayFormat WRITE setDisplayFormat NOTIFY selectedChanged)
    // Why a tap opened no picker (the meter's valid period is unknown); empty otherwise.
    Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)
public:
    static constexpr const char* readingFormat = "dd.MM.yyyy";

    // tapCubit may be null (then the field only shows its initial date). initialDate is a
    // "dd.MM.yyyy" text (the screen gives GueltigeDatumCubit's "Bis").
    ReadingDateField(RepositoryFactory repositories, PreferencesStore& preferences,
                     TapCubit* tapCubit, const QString& initialDate = QString(),
                     QObject* parent = nullptr);

    QString text() const;
    QString selectedText() const;
    QDate selectedDate() const { return m_selected; }
    QString displayFormat() const { return m_displayFormat; }
    QString hint() const { return m_hint; }
    void setDisplayFormat(const QString& format);

    // The picker's initial date: the selected date when it lies within von..bis (both
    // included, by calendar days as daysBetween counts them), otherwise bis.
    static QDate pickerInitialDate(const QDate& selected, const QDate& von, const QDate& bis);

    // A tap: asks the service for the opened meter's ("zaehlerIdent") valid period (the one it
    // gave last, when it cannot be asked), then emits pickerRequested. Without a period the
    // hint says why.
    Q_INVOKABLE void openPicker() { openPickerTask(); }
    QCoro::Task<> openPickerTask();
    // The picker's answer: a date other than the selected one becomes the selected date, is
    // reported (dateReported) and sent to TapCubit as "dd.MM.yyyy"; the same date changes
    // nothing. True when it changed.
    Q_INVOKABLE bool choose(const QDate& date);

signals:
    void selectedChanged();
    void hintChanged();
    // The selected date, each time the field takes it.
    void dateReported(const QString& date);
    // The picker's bounds (the meter's valid period, both days included) and initial day.
    void pickerRequested(const QDate& first, const QDate& last, const QDate& initial);

private:
    void followTapCubit();
    void setHint(const QString& hint);

    RepositoryFactory m_repositories;
    PreferencesStore& m_preferences;
    QPointer<TapCubit> m_tapCubit;
    QString m_displayFormat = QString::fromLatin1(readingFormat);
    QDate m_selected;
    QString m_hint;
};
