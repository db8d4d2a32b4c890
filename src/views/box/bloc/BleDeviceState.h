#pragma once

#include "box/records/ZaehlerBoxModel.h"
#include "views/box/bloc/BoxCommandQueue.h"
#include "views/box/bloc/BoxScreenServices.h"
#include "views/box/bloc/MontageListState.h"
#include "views/box/model/ZaehlerFullModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The device screen of a connected box: asks the box for its scan list and installation list
// on the first visit only, narrows the installation list by the typed number, adds a meter by
// its eight-digit number or a scanned code (only ever one meter number as the box takes it:
// a comma would split it into several on the box), and shows the box's installation list.
class BleDeviceState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BoxScreens")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString entryText READ entryText NOTIFY changed)
    Q_PROPERTY(bool montageListEmpty READ montageListEmpty NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(bool fullListReady READ fullListReady NOTIFY changed)
    Q_PROPERTY(MontageListState* montage READ montage CONSTANT)
    Q_PROPERTY(ZaehlerFullModel* fullList READ fullList CONSTANT)
public:
    BleDeviceState(BoxScreenServices services, QString deviceId, QString deviceName,
                   QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Box: ") + m_deviceName; }
    bool loading() const { return m_loading; }
    QString entryText() const { return m_entryText; }
    bool montageListEmpty() const;
    bool canAdd() const;
    bool fullListReady() const;
    MontageListState* montage() { return &m_montage; }
    ZaehlerFullModel* fullList() { return &m_fullList; }

    Q_INVOKABLE void searchZaehler(const QString& text);
    // "Hinzufügen": the typed number.
    Q_INVOKABLE void addEntry();
    Q_INVOKABLE void scanBarcode();
    Q_INVOKABLE void refreshMontage();
    Q_INVOKABLE void refreshFullList();

    QCoro::Task<> addNewZaehlerToBox(QString number, QString hersteller);
    QCoro::Task<> checkForDiversityInScans(QString code);
    // What the scanner answered: a code, or "-1" when the user cancelled.
    void takeScannedCode(const QString& code);

signals:
    void changed();

private:
    void open();
    void queueCommand(quint8 commandId, QString input = {});
    QCoro::Task<> bleGeraeteFunc(quint8 commandId, QString input);
    QCoro::Task<> runScanner();
    void stopLoaderAndRequest();
    void showAttention(const QString& text) const;

    BoxScreenServices m_services;
    QString m_deviceId;
    QString m_deviceName;
    bool m_loading = true;
    QString m_entryText;
    SharedZaehlerBoxList m_searchedList;
    MontageListState m_montage;
    ZaehlerFullModel m_fullList;
    // Last: goes first, so no command starts while the rest is taken down.
    BoxCommandQueue m_queue;
};
