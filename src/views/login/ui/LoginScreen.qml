import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zelvora

// The first screen whenever no session is open.
Page {
    id: screen

    readonly property LoginScreenState screenState: Screens.loginScreenState(screen)
    readonly property LoginBloc bloc: screenState.bloc
    // Black texts in the light theme, yellow labels in the dark one.
    readonly property color labelColour: AppPalette.light ? AppPalette.black : AppPalette.yellow
    property real logoHeight: 125
    // By address: the box screens and their charts are compiled when the box is opened.
    readonly property url boxRootAddress: "qrc:/Zelvora/views/bluetooth/ui/BluetoothRootScreen.qml"

    objectName: "loginScreen"
    background: Rectangle {
        color: AppPalette.background
    }
    Component.onCompleted: screenState.start()

    Behavior on logoHeight  {
        NumberAnimation {
            duration: 1700
            easing.type: Easing.OutElastic
        }
    }
    // Phones: the logo shrinks while the on-screen keyboard is shown.
    Connections {
        target: PlatformFacts.isMobile ? Qt.inputMethod : null
        function onVisibleChanged() {
            screen.screenState.keyboardVisibilityChanged(Qt.inputMethod.visible);
            screen.logoHeight = screen.height * (Qt.inputMethod.visible ? 0.1 : 0.2);
        }
    }

    KeyboardAwareFlickable {
        objectName: "loginScroller"
        // The password's error and the login button stay in view while typing.
        focusMargin: 96
        anchors.fill: parent
        contentHeight: content.implicitHeight + 48

        ColumnLayout {
            id: content
            width: Math.min(parent.width - 32, 500)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 16

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 300
                Layout.preferredHeight: screen.logoHeight
                source: "qrc:/Zelvora/assets/images/zelv_logo_full.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
                // Decoded at the size it is drawn, without mipmaps: making those, and uploading
                // the full picture, cost the first frame more than they improve.
                sourceSize.width: 300 * Screen.devicePixelRatio
                Accessible.role: Accessible.Graphic
                Accessible.name: "Zelvora"
            }

            Card {
                Layout.fillWidth: true
                lift: 2
                Material.background: AppPalette.card

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8

                    Label {
                        text: "Anmelden"
                        textFormat: Text.PlainText
                        font.pixelSize: 22
                        font.bold: true
                        color: AppPalette.text
                        Accessible.role: Accessible.Heading
                    }
                    FieldLabel {
                        text: "Nutzername oder Pin"
                        color: screen.labelColour
                    }
                    TextField {
                        id: usernameField
                        objectName: "usernameField"
                        Layout.fillWidth: true
                        Material.accent: screen.labelColour
                        color: AppPalette.text
                        text: screen.screenState.usernameText
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        EnterKey.type: Qt.EnterKeyNext
                        Accessible.name: "Nutzername oder Pin"
                        onTextEdited: screen.screenState.usernameText = text
                        onAccepted: screen.screenState.submitFunction()
                    }
                    FieldError {
                        objectName: "usernameError"
                        text: screen.bloc.usernameError
                    }
                    Loader {
                        id: passwordLoader
                        Layout.fillWidth: true
                        active: screen.screenState.passwordShown
                        sourceComponent: ColumnLayout {
                            spacing: 8
                            FieldLabel {
                                text: "Passwort"
                                color: screen.labelColour
                            }
                            TextField {
                                id: passwordField
                                objectName: "passwordField"
                                Layout.fillWidth: true
                                Material.accent: screen.labelColour
                                color: AppPalette.text
                                echoMode: TextInput.Password
                                passwordCharacter: "•"
                                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                                text: screen.screenState.passwordText
                                Accessible.name: "Passwort"
                                onTextEdited: screen.screenState.passwordText = text
                                onAccepted: screen.screenState.submitFunction()
                                // Paste and select-all only: a password is never copied out.
                                Keys.onPressed: event => {
                                    if (event.matches(StandardKey.Copy) || event.matches(StandardKey.Cut))
                                        event.accepted = true;
                                }
                                Component.onCompleted: if (screen.screenState.passwordFocus)
                                    forceActiveFocus()
                                Connections {
                                    target: screen.screenState
                                    function onPasswordFocusChanged() {
                                        if (screen.screenState.passwordFocus)
                                            passwordField.forceActiveFocus();
                                    }
                                }
                            }
                            FieldError {
                                objectName: "passwordError"
                                text: screen.bloc.passwordError
                            }
                        }
                    }
                    CheckBox {
                        objectName: "rememberMe"
                        text: "Login speichern"
                        checked: screen.screenState.rememberMe
                        onToggled: screen.screenState.rememberMe = checked
                        Keys.onReturnPressed: toggle(), toggled()
                        Keys.onEnterPressed: toggle(), toggled()
                    }
                    BusyIndicator {
                        objectName: "loginBusy"
                        Layout.alignment: Qt.AlignHCenter
                        visible: screen.screenState.loading
                        running: visible
                        Accessible.name: "Anmeldung läuft"
                    }
                    RowLayout {
                        Layout.fillWidth: true

                        AppButton {
                            objectName: "qrLoginButton"
                            visible: PlatformFacts.isMobile
                            text: "QR-Login"
                            onClicked: screen.screenState.qrButton()
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        AppButton {
                            objectName: "loginButton"
                            text: "Anmelden"
                            highlighted: true
                            onClicked: screen.screenState.submitFunction()
                        }
                    }
                }
            }

            Loader {
                Layout.fillWidth: true
                active: PlatformFacts.isTest
                sourceComponent: SettingsCard {
                    objectName: "boxCard"
                    text: "Zelvora.Box"
                    iconName: "bluetooth"
                    onActivated: screen.StackView.view.push(screen.boxRootAddress)
                }
            }
        }
    }

    VersionNumberWidget {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
    }

    Dialog {
        id: updateDialog
        objectName: "updateDialog"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        modal: true
        closePolicy: Popup.NoAutoClose
        title: "Neues Update Verfügbar"
        visible: screen.screenState.updateDialogShown

        Label {
            objectName: "updateDialogText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: screen.screenState.updateDialogText
        }
        footer: DialogButtonBox {
            AppButton {
                objectName: "updateButton"
                text: "Updaten"
                flat: true
                onClicked: screen.screenState.updateNow()
            }
        }
    }
}
