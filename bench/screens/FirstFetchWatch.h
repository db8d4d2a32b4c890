#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class FrameClock;
class GetLSBloc;

// The property screen is built, hidden, as soon as the shell has the account, and sends its
// first fetch when complete. This notes when each child of the screen was made (the bloc is
// one), then follows the bloc to its first loaded state. Install before logging in.
class FirstFetchWatch : public QObject
{
public:
    explicit FirstFetchWatch(const FrameClock& clock);
    ~FirstFetchWatch() override;

    GetLSBloc* bloc() const { return m_bloc; }
    // When the bloc was made, just before its first fetch; -1 when not seen.
    double fetchMs() const { return m_fetchMs; }
    // The first loaded state and its rows; -1 until then.
    double loadedMs() const { return m_loadedMs; }
    int rows() const { return m_rows; }
    // True when the bloc was already loaded when it could first be followed.
    bool late() const { return m_late; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    const FrameClock& m_clock;
    QPointer<QObject> m_screen;
    QPointer<GetLSBloc> m_bloc;
    QHash<QObject*, double> m_childBirthsMs;
    double m_fetchMs = -1;
    double m_loadedMs = -1;
    int m_rows = 0;
    bool m_late = false;
};

// The screen's `bloc` property, nullptr before it is set.
GetLSBloc* blocOf(QObject* screen);
