#pragma once

#include <QObject>
#include <QString>

// The current reading date, carried across meters and screens.
struct TapState
{
    // "dd.MM.yyyy"
    QString date;
    // always 0
    int value = 0;

    TapState copyWith(const QString& newDate) const { return {newDate, value}; }
    bool operator==(const TapState&) const = default;
};

class TapCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString date READ date NOTIFY stateChanged)
    Q_PROPERTY(int value READ value NOTIFY stateChanged)
public:
    // Starts with today's date.
    explicit TapCubit(QObject* parent = nullptr);

    const TapState& state() const { return m_state; }
    QString date() const { return m_state.date; }
    int value() const { return m_state.value; }

    // A new state with that date ("dd.MM.yyyy"); every call publishes.
    Q_INVOKABLE void sendData(const QString& date);
    // The home screen when it opens: back to today's date.
    Q_INVOKABLE void resetToToday();

signals:
    void stateChanged();

private:
    TapState m_state;
};
