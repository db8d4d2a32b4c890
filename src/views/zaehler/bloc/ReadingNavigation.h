#pragma once

#include <QObject>

// Where the reader is on the way to a meter: a flat's meters or the property's own, and
// whether a meter's readings are being loaded. The meter list sets it; the reading screen,
// its saves and the queue read it.
class ReadingNavigation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isZaehlerView READ isZaehlerView NOTIFY isZaehlerViewChanged)
    Q_PROPERTY(bool requestLoading READ requestLoading NOTIFY requestLoadingChanged)

public:
    explicit ReadingNavigation(QObject* parent = nullptr);

    bool isZaehlerView() const { return m_isZaehlerView; }
    void setIsZaehlerView(bool value);
    bool requestLoading() const { return m_requestLoading; }
    void setRequestLoading(bool value);

signals:
    void isZaehlerViewChanged();
    void requestLoadingChanged();

private:
    // A flat's meters are what a reader opens first.
    bool m_isZaehlerView = true;
    bool m_requestLoading = false;
};
