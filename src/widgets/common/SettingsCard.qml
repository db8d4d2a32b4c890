import QtQuick

// A menu card 80 high.
SettingsCardDynamic {
    cardHeight: 80
}
