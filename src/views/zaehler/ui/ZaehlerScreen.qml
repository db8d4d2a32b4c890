import QtQuick
import Zelvora

// The meters of the opened flat.
ZaehlerListScreen {
    objectName: "zaehlerScreen"
    propertyMeters: false
    title: "Zähler"
    helpTopic: "Ablesen-Zähler"
}
