#pragma once

#include <QObject>

// Whether the take-over button is offered; false at start.
class ZWUebernahmeCubit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool state READ state NOTIFY stateChanged)
public:
    explicit ZWUebernahmeCubit(QObject* parent = nullptr);

    bool state() const { return m_state; }
    Q_INVOKABLE void updateZWBtnState(bool offered);

signals:
    void stateChanged(bool state);

private:
    bool m_state = false;
};
