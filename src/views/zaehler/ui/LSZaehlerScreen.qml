import QtQuick
import Zelvora

// The meters that belong to the property as a whole.
ZaehlerListScreen {
    objectName: "lsZaehlerScreen"
    propertyMeters: true
    title: "Liegenschaftszähler"
    helpTopic: "Ablesen-Liegenschaftszähler"
}
