pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zelvora

// The settings, pushed from the home screen: theme, monthly reminder, take-over notice, and
// the upload servers whose key is recorded, each with "Server-Schlüssel vergessen".
Page {
    id: screen

    readonly property SettingScreenState settings: Screens.settingScreenState(screen)

    objectName: "settingScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    header: NestedScreenAppBar {
        title: "Einstellungen"
        helpTopic: "Einstellungen"
        stack: screen.StackView.view
    }

    SaveQuestionDialog {
        id: forgetDialog

        property string endpoint

        objectName: "forgetHostKeyDialog"
        question: "Den gespeicherten Schlüssel des Servers " + endpoint + " vergessen? Der nächste Upload vertraut dem Schlüssel, den der Server dann zeigt. Tun Sie das nur, wenn der Betreiber bestätigt hat, dass er den Schlüssel erneuert hat."
        confirmText: "Vergessen"
        backText: "Abbrechen"
        onConfirmed: {
            screen.settings.forgetHostKey(endpoint);
            close();
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: Math.min(screen.width - 32, 800)
            x: (screen.width - width) / 2
            y: 16
            spacing: 16

            Label {
                text: "Allgemein"
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: AppPalette.text
                Accessible.role: Accessible.Heading
            }
            SettingSwitchRow {
                objectName: "themeRow"
                Layout.fillWidth: true
                switchName: "themeSwitch"
                text: "Darstellung: " + screen.settings.themeLabel
                value: screen.settings.themeLight
                onSwitched: on => screen.settings.changeTheme(on)
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: screen.settings.showNotifications
                spacing: 16

                Label {
                    text: "Benachrichtigungen"
                    textFormat: Text.PlainText
                    font.underline: true
                    color: AppPalette.text
                    Accessible.role: Accessible.Heading
                }
                SettingSwitchRow {
                    Layout.fillWidth: true
                    switchName: "reminderSwitch"
                    text: "Monatliche Ablese Benachrichtigung"
                    value: screen.settings.reminderOn
                    onSwitched: on => screen.settings.switchReminder(on)
                }
                AppButton {
                    objectName: "sampleNotificationButton"
                    text: "Beispiel Benachrichtigung"
                    onClicked: screen.settings.showSample()
                }
            }
            SettingSwitchRow {
                Layout.fillWidth: true
                switchName: "saveAndNextSwitch"
                text: "Nach dem Speichern zum nächsten Zähler"
                fontSize: 16
                value: screen.settings.saveAndNext
                onSwitched: on => screen.settings.setSaveAndNext(on)
            }
            SettingSwitchRow {
                Layout.fillWidth: true
                switchName: "zwDialogSwitch"
                text: "Meldung Ablesewerte übernehmen"
                fontSize: 16
                value: screen.settings.takeOverNoticeShown
                onSwitched: on => screen.settings.setTakeOverNoticeShown(on)
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: screen.settings.uploadHosts.length > 0
                spacing: 8

                Label {
                    text: "Upload-Server"
                    textFormat: Text.PlainText
                    font.underline: true
                    color: AppPalette.text
                    Accessible.role: Accessible.Heading
                }
                Repeater {
                    model: screen.settings.uploadHosts

                    RowLayout {
                        id: hostRow

                        required property string modelData

                        Layout.fillWidth: true
                        spacing: 8

                        Label {
                            Layout.fillWidth: true
                            text: hostRow.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: AppPalette.text
                        }
                        AppButton {
                            objectName: "forgetHostKeyButton_" + hostRow.modelData
                            text: "Server-Schlüssel vergessen"
                            onClicked: {
                                forgetDialog.endpoint = hostRow.modelData;
                                forgetDialog.ask();
                            }
                        }
                    }
                }
            }
            VersionNumberWidget {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 24
            }
        }
    }
}
