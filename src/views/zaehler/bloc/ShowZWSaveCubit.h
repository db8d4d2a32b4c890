#pragma once

#include <QObject>

// Whether the reading screen shows its save button; kept across screens.
class ShowZWSaveCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool state READ state NOTIFY stateChanged)
public:
    explicit ShowZWSaveCubit(QObject* parent = nullptr);

    bool state() const { return m_state; }
    // Tells the watchers only when the value changes.
    Q_INVOKABLE void showZWBtn(bool show);

signals:
    void stateChanged(bool state);

private:
    bool m_state = false;
};
