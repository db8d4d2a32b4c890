#pragma once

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

    Q_INVOKABLE QObject* getLSBloc(QObject* screen);
    Q_INVOKABLE QObject* getWohnungBloc(QObject* screen);
    Q_INVOKABLE QObject* getZaehlerBloc(QObject* screen);
    Q_INVOKABLE QObject* getZWBloc(QObject* screen);
    Q_INVOKABLE QObject* zwUebernahmeFlow(QObject* screen);
    // initialDate: "dd.MM.yyyy".
    Q_INVOKABLE QObject* readingDateField(QObject* screen, const QString& initialDate);

private:
    ZelvoraApplication& m_application;
};
