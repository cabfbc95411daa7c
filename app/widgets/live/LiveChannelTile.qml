import QtQuick
import Tavix

// One live channel in a vertical list: logo, title with a live pill, the
// programme on air with its progress and a quality pill. A click, or Select
// or Enter, runs `tapped` (on the TV layout a Select held 550 ms asks for the
// quick actions instead); the context-menu key asks on every layout, a right
// click everywhere but on the TV layout. The tile never plays by itself.
Item {
    id: root

    // A ChannelValue.
    property var channel: null
    // The live category the tile's channel was listed in ("" for none).
    property string liveCategoryId: ""
    property string language: Qt.locale().name.split("_")[0]
    // The clock of the redraw timer (a ClockObject); the system clock when null.
    property QtObject clock: null

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property alias model: tileModel

    signal tapped()
    signal quickActionsRequested(var channel)

    implicitHeight: 88
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tileModel.tileLabel

    LiveChannelTileModel {
        id: tileModel
        channel: root.channel
        language: root.language
        tvLayout: root.tvLayout
        clock: root.clock
        onTapped: root.tapped()
        onQuickActionsRequested: {
            root.quickActionsRequested(root.channel)
            // A change of copy picks among those of the tile's category.
            QuickActions.show(root.channel, root, true, root.liveCategoryId)
        }
    }

    Keys.onPressed: event => { event.accepted = tileModel.handleTileKey(event.key, event.modifiers, true, event.isAutoRepeat) }
    Keys.onReleased: event => { event.accepted = tileModel.handleTileKey(event.key, event.modifiers, false, event.isAutoRepeat) }
    onActiveFocusChanged: if (!activeFocus) tileModel.cancelHold()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.extras.surfaceRaised
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Theme.scheme.primary : Theme.withAlpha(Theme.palette.ink, 0.08)
    }

    Rectangle {
        id: logoBox
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 72
        height: 56
        radius: 8
        color: Theme.extras.surfaceRaised
        Image {
            id: logo
            objectName: "liveTileLogo"
            anchors.fill: parent
            anchors.margins: 4
            source: tileModel.posterUrl
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: 116
            visible: status === Image.Ready
        }
        TavixIcon {
            objectName: "liveTileFallback"
            anchors.centerIn: parent
            name: "live_tv"
            size: 26
            visible: logo.status !== Image.Ready
            color: Theme.palette.muted
        }
    }

    TavixIcon {
        id: playMark
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "play_arrow"
        size: 24
        color: root.activeFocus ? Theme.scheme.primary : Theme.palette.muted
    }

    Column {
        anchors.left: logoBox.right
        anchors.leftMargin: 12
        anchors.right: playMark.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Row {
            width: parent.width
            spacing: 8
            TavixText {
                objectName: "liveTileName"
                width: Math.min(implicitWidth, parent.width - livePill.width - 8)
                text: tileModel.title
                textStyle: "titleSmall"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            TavixText {
                id: livePill
                objectName: "liveTilePill"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("player_live").toLocaleUpperCase(Qt.locale(root.language))
                textStyle: "labelSmall"
                color: Theme.scheme.primary
            }
        }
        TavixText {
            objectName: "liveTileProgramme"
            width: parent.width
            text: tileModel.programLine
            textStyle: "bodySmall"
            color: Theme.palette.muted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                id: qualityPill
                objectName: "liveTileQuality"
                visible: tileModel.qualityPill !== ""
                width: visible ? qualityText.implicitWidth + 12 : 0
                height: 18
                radius: 9
                color: "transparent"
                border.width: 1
                border.color: Theme.withAlpha(Theme.palette.ink, 0.24)
                TavixText {
                    id: qualityText
                    anchors.centerIn: parent
                    text: tileModel.qualityPill
                    textStyle: "labelSmall"
                }
            }
            Rectangle {
                objectName: "liveTileProgress"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (qualityPill.visible ? qualityPill.width + 8 : 0)
                height: 3
                radius: 1.5
                color: Theme.withAlpha(Theme.palette.ink, 0.12)
                Rectangle {
                    width: parent.width * tileModel.progress
                    height: parent.height
                    radius: 1.5
                    color: Theme.scheme.primary
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                tileModel.secondaryClick()
            else
                root.tapped()
        }
    }
}
