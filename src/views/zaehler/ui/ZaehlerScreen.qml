import QtQuick
import Zelvora

// The meters of the opened flat.
MeterListScreen {
    objectName: "zaehlerScreen"
    propertyMeters: false
    title: "Zähler"
    helpTopic: "Ablesen-Zähler"
}
