#pragma once

#include "box/SerialJobQueue.h"
#include "box/records/HerstellerData.h"
#include "box/records/TypData.h"
#include "system/BleCentral.h"
#include "views/box/bloc/BoxScreenServices.h"
#include "views/box/bloc/ScanCountdown.h"
#include "views/box/model/ChartRowsModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The dashboard of one box: follows the device's connection (flags, the MTU once per
// connection, the first chart load), its two tabs with their chart caches, the Scan tab's
// countdown with the scan-count poll, and pull-to-refresh. All its commands go through its own
// queue, one at a time. Closing it disconnects the device.
class BoxDashboardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BoxScreens")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString deviceId READ deviceId CONSTANT)
    Q_PROPERTY(QString deviceName READ deviceName CONSTANT)
    Q_PROPERTY(bool geraeteTab READ geraeteTab NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(bool typeChartReady READ typeChartReady NOTIFY changed)
    Q_PROPERTY(bool herstellerChartReady READ herstellerChartReady NOTIFY changed)
    Q_PROPERTY(QString typeChartTitle READ typeChartTitle NOTIFY changed)
    Q_PROPERTY(ChartRowsModel* typeChart READ typeChart CONSTANT)
    Q_PROPERTY(ChartRowsModel* herstellerChart READ herstellerChart CONSTANT)
public:
    static constexpr std::chrono::milliseconds pauseBeforeMtu{500};
    static constexpr std::chrono::milliseconds pauseBeforeFirstLoad{100};

    BoxDashboardState(BoxScreenServices services, QString deviceId, QString deviceName,
                      QObject* parent = nullptr);
    ~BoxDashboardState() override;

    QString title() const { return QStringLiteral("Box: ") + m_deviceName; }
    QString deviceId() const { return m_deviceId; }
    QString deviceName() const { return m_deviceName; }
    bool geraeteTab() const { return m_geraeteTab; }
    bool connected() const { return m_connected; }
    bool loading() const;
    QString countText() const { return m_countText; }
    int secondsLeft() const { return m_countdown.secondsLeft(); }
    bool countdownTicking() const { return m_countdown.isTicking(); }
    bool typeChartReady() const;
    bool herstellerChartReady() const;
    QString typeChartTitle() const;
    ChartRowsModel* typeChart() { return &m_typeChart; }
    ChartRowsModel* herstellerChart() { return &m_herstellerChart; }

    // The page is built: takes the device's current state and, when asked (a device chosen
    // from the scan table), connects it.
    Q_INVOKABLE void open(bool connectDevice);
    // 0: "Geräte", 1: "Scan". Tapping the selected tab runs the switch again.
    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void refresh();
    // The "Geräte verwalten" card: true when the device screen may open.
    Q_INVOKABLE bool manageDevices();
    Q_INVOKABLE void deviceScreenClosed();
    // The countdown ring exists and takes the ticks' animation.
    Q_INVOKABLE void progressLoaderCreated();
    Q_INVOKABLE void applicationStateChanged(Qt::ApplicationState state);

signals:
    void changed();
    // The ring animates from one share of the countdown to the next.
    void progressAnimated(double beginValue, double endValue);

private:
    struct ChartCache
    {
        std::optional<QList<TypData>> typ;
        std::optional<QList<HerstellerData>> hersteller;
        bool empty() const { return !typ && !hersteller; }
    };

    void takeDeviceState(BleCentral::DeviceState state);
    QCoro::Task<> onConnected();
    void mtuRequest();
    void loadChartsViaBLECall();
    void queueScan(quint8 commandId);
    QCoro::Task<> bleScanFunc(quint8 commandId);
    void stopLoaderAndRequest();
    void ergebnisScanStatus(const QString& count);
    void setLoading(bool loading);
    ChartCache currentCharts() const;
    void showCharts(const ChartCache& cache);
    void updateChartModels();
    bool mayPoll() const;
    void showStatus();

    BoxScreenServices m_services;
    QString m_deviceId;
    QString m_deviceName;
    bool m_geraeteTab = true;
    bool m_connected = false;
    bool m_firstLoad = true;
    bool m_paused = false;
    bool m_timerRunning = false;
    QString m_countText = QStringLiteral("0");
    ChartCache m_geraeteCache;
    ChartCache m_scanCache;
    ChartRowsModel m_typeChart;
    ChartRowsModel m_herstellerChart;
    ScanCountdown m_countdown;
    SerialJobQueue m_queue;
};
