import QtQuick

// The subtitle text in the player's style: centred, 16 px from the sides and
// 24 px from the bottom. Outlines and shadows are hard copies of the text
// drawn under it; a painted background has none.
Item {
    id: root

    property string text: ""
    // SubtitleOverlayStyle as a map (see subtitle_overlay_style.h).
    property var overlayStyle: ({})

    readonly property real sideMargin: overlayStyle.sideMargin !== undefined ? overlayStyle.sideMargin : 16
    readonly property real bottomMargin: overlayStyle.bottomMargin !== undefined ? overlayStyle.bottomMargin : 24
    readonly property real fontPixelSize: overlayStyle.fontPixelSize !== undefined ? overlayStyle.fontPixelSize : 32
    readonly property real lineHeightPx: overlayStyle.lineHeight !== undefined ? overlayStyle.lineHeight : fontPixelSize * 1.4
    readonly property string fontFamily: overlayStyle.fontFamily || ""

    objectName: "subtitleOverlay"
    visible: text.length > 0

    Item {
        id: block

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: root.sideMargin
        anchors.rightMargin: root.sideMargin
        anchors.bottomMargin: root.bottomMargin
        height: mainText.contentHeight

        Rectangle {
            visible: root.overlayStyle.backgroundVisible === true
            color: root.overlayStyle.backgroundColor || "transparent"
            anchors.centerIn: mainText
            width: mainText.contentWidth + 8
            height: mainText.contentHeight
        }

        Repeater {
            model: root.overlayStyle.shadows || []

            Text {
                x: mainText.x + modelData.x
                y: mainText.y + modelData.y
                width: mainText.width
                text: mainText.text
                color: modelData.color
                font: mainText.font
                lineHeight: mainText.lineHeight
                lineHeightMode: Text.FixedHeight
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        Text {
            id: mainText

            objectName: "subtitleText"
            width: parent.width
            text: root.text
            color: root.overlayStyle.textColor || "#FFFFFFFF"
            font.pixelSize: root.fontPixelSize
            font.family: root.fontFamily.length > 0 ? root.fontFamily : Qt.application.font.family
            lineHeight: root.lineHeightPx
            lineHeightMode: Text.FixedHeight
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
}
