#pragma once

#include "service/MeterSearch.h"
#include "views/liegenschaften/model/MeterSearchModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class BarcodeScanner;
class PreferencesStore;
class ZWUebernahmeCubit;

// "Zähler suchen": finds the meter in front of the reader by the number printed on it (typed
// or scanned) in the lists cached on this device, and opens it as the walk through property,
// flat and meter would.
class MeterSearchState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ReadingScreens")
    Q_PROPERTY(MeterSearchModel* model READ model CONSTANT)
    // Why nothing is listed; "" while there are results or nothing was searched.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // A camera scanner is at hand (phones); the desktop has the search field alone.
    Q_PROPERTY(bool canScan READ canScan CONSTANT)
public:
    static constexpr const char* notFoundMessage =
        "Kein Zähler mit dieser Nummer gefunden. Nur Zähler geöffneter oder offline verfügbar "
        "gemachter Liegenschaften werden gefunden: Liegenschaft offline verfügbar machen und "
        "erneut suchen.";

    // zwUebernahme may be null (then opening leaves the take-over button alone); scanner
    // null where there is no camera scan.
    MeterSearchState(LocalStore& store, PreferencesStore& preferences,
                     ZWUebernahmeCubit* zwUebernahme, BarcodeScanner* scanner,
                     QObject* parent = nullptr);

    MeterSearchModel* model() const { return m_model; }
    QString message() const { return m_message; }
    bool canScan() const { return m_scanner != nullptr; }

    // Searches the login's cached lists; an empty text clears the results.
    Q_INVOKABLE void search(const QString& text);
    // Reads the meter's barcode or QR code and searches its text (`scanned` tells the field).
    Q_INVOKABLE void scan() { scanAndSearch(); }
    // Opens a result as a tap on its rows would: writes the property and the flat, and
    // returns what the screens are opened with; an invalid row for a row that does not exist.
    Q_INVOKABLE MeterHitRow open(int row);

signals:
    void messageChanged();
    void scanned(const QString& text);

private:
    QCoro::Task<> scanAndSearch();
    void setMessage(const QString& message);

    MeterSearch m_search;
    PreferencesStore& m_preferences;
    QPointer<ZWUebernahmeCubit> m_zwUebernahme;
    BarcodeScanner* m_scanner;
    MeterSearchModel* m_model;
    QString m_message;
};
