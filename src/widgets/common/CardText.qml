import QtQuick
import QtQuick.Controls
import Zelvora

// The card text styles; kind names the style, lightText the themed styles' white text.
Label {
    property string kind: "textCardSmall"
    property bool lightText: false
    property color customColor: AppPalette.black
    property int customSize: 14
    property int customWeight: Font.Normal

    readonly property bool themed: kind === "textCardSmallThemed" || kind === "textCardThemed" || kind === "textCardBoldThemed"
    // Size name to pixel size, a JS object.
    readonly property var sizes: ({
            "textCardSmall": 14,
            "textCardSmallThemed": 14,
            "textCardThemed": 20,
            "textCardBoldThemed": 20,
            "textCardBold": 20,
            "textCardMedium": 17,
            "textCardMediumBold": 17
        })

    textFormat: Text.PlainText
    font.pixelSize: kind === "textCardCustom" ? customSize : sizes[kind]
    font.weight: {
        if (kind === "textCardCustom")
            return customWeight;
        return kind === "textCardBoldThemed" || kind === "textCardBold" || kind === "textCardMediumBold" ? Font.Bold : Font.Normal;
    }
    color: kind === "textCardCustom" ? customColor : themed ? (lightText ? AppPalette.white : AppPalette.black) : AppPalette.text
    wrapMode: kind === "textCardMedium" ? Text.NoWrap : Text.Wrap
    elide: kind === "textCardMedium" ? Text.ElideRight : Text.ElideNone
    maximumLineCount: kind === "textCardMedium" ? 1 : undefined
}
