#pragma once

#include "system/BleCentral.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// Which of the two box root screens shows: the discovery while the adapter is on, otherwise
// the notice about the adapter's state.
class BluetoothAdapterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BoxScreens")
    Q_PROPERTY(bool isOn READ isOn NOTIFY changed)
    Q_PROPERTY(QString offText READ offText NOTIFY changed)
public:
    // The short scan the notice screen starts each time it is built.
    static constexpr std::chrono::milliseconds offScreenScan{2000};

    explicit BluetoothAdapterState(BleCentral* central, QObject* parent = nullptr);

    bool isOn() const;
    // "Bluetooth Adapter ist aus.", "... ist an.", or what keeps it from being on (no adapter,
    // no permission, not known yet).
    QString offText() const;
    static QString stateWord(BleCentral::AdapterState state);

    Q_INVOKABLE void scanBriefly();

signals:
    void changed();

private:
    QPointer<BleCentral> m_central;
};
