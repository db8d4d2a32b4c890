/*
 * Declares the factory that QML reaches for the reading workflow's per-screen objects. Each
 * Q_INVOKABLE takes the calling screen as parent and returns a newly created object.
 */
#pragma once

#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/liegenschaften/bloc/MeterSearchState.h"
#include "views/wohnungen/bloc/GetWohnungBloc.h"
#include "views/zaehler/bloc/GetZWBloc.h"
#include "views/zaehler/bloc/GetZaehlerBloc.h"
#include "views/zaehler/bloc/PendingReadingsState.h"
#include "views/zaehler/bloc/ReadingDateField.h"
#include "views/zaehler/bloc/ZWUebernahmeFlow.h"

#include <QObject>
#include <QString>

class ZelvoraApplication;

// The screen-owned state machines of the reading workflow: each screen gets fresh ones, wired
// to the application's holders, and passes itself as parent.
class ReadingScreenFactory : public QObject
{
    Q_OBJECT
public:
    explicit ReadingScreenFactory(ZelvoraApplication& application, QObject* parent = nullptr);

    Q_INVOKABLE GetLSBloc* getLSBloc(QObject* screen);
    Q_INVOKABLE GetWohnungBloc* getWohnungBloc(QObject* screen);
    Q_INVOKABLE GetZaehlerBloc* getZaehlerBloc(QObject* screen);
    Q_INVOKABLE GetZWBloc* getZWBloc(QObject* screen);
    Q_INVOKABLE ZWUebernahmeFlow* zwUebernahmeFlow(QObject* screen);
    // initialDate: "dd.MM.yyyy".
    Q_INVOKABLE ReadingDateField* readingDateField(QObject* screen, const QString& initialDate);
    Q_INVOKABLE PendingReadingsState* pendingReadingsState(QObject* screen);
    Q_INVOKABLE MeterSearchState* meterSearchState(QObject* screen);

private:
    // Bound at construction and never reseated. The objects this factory makes reach back into the
    // application through their repository callables, so the application must outlive them.
    ZelvoraApplication& m_application;
};
