import QtQuick
import Tavix

// One live channel as a list row: its logo, its name and the programme on
// air. A click, or Select or Enter, runs `tapped`; a right click, the menu
// key, or Select held on the TV layout asks for the quick actions. A plain
// tile: the live guide's own tile replaces it.
Item {
    id: root

    // A ChannelValue.
    property var channel: null
    // The live category the tile's channel was listed in ("" for none).
    property string liveCategoryId: ""
    property bool showQuality: false
    property string language: Qt.locale().name.split("_")[0]

    readonly property bool tvLayout: Responsive.isTVLayout(Window.width)
    readonly property alias model: tileModel

    signal tapped()
    signal quickActionsRequested(var channel)

    implicitHeight: 72
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tileModel.title

    ChannelCardModel {
        id: tileModel
        channel: root.channel
        language: root.language
        tvLayout: root.tvLayout
        onTapped: root.tapped()
        onQuickActionsRequested: root.quickActionsRequested(root.channel)
    }

    Keys.onPressed: event => { event.accepted = tileModel.handleKey(event.key, event.modifiers, true, event.isAutoRepeat) }
    Keys.onReleased: event => { event.accepted = tileModel.handleKey(event.key, event.modifiers, false, event.isAutoRepeat) }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.activeFocus ? Theme.withAlpha(Theme.scheme.primary, 0.14) : Theme.extras.surfaceRaised
        border.width: root.activeFocus ? (root.tvLayout ? 3 : 2) : 0
        border.color: root.tvLayout ? "white" : Theme.scheme.primary
    }

    Rectangle {
        id: logoBox
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 40
        radius: 8
        color: Theme.withAlpha(Theme.palette.ink, 0.06)
        Image {
            objectName: "liveTileLogo"
            anchors.fill: parent
            anchors.margins: 4
            source: tileModel.posterUrl
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: 112
            visible: status === Image.Ready
        }
        TavixIcon {
            anchors.centerIn: parent
            name: "live_tv"
            size: 22
            visible: tileModel.posterUrl === ""
            color: Theme.palette.muted
        }
    }

    Column {
        anchors.left: logoBox.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        TavixText {
            objectName: "liveTileName"
            width: parent.width
            text: tileModel.title
            textStyle: "titleSmall"
            elide: Text.ElideRight
        }
        TavixText {
            objectName: "liveTileProgramme"
            width: parent.width
            visible: text !== ""
            text: tileModel.programTitle
            textStyle: "bodySmall"
            color: Theme.palette.muted
            elide: Text.ElideRight
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton && !root.tvLayout)
                root.quickActionsRequested(root.channel)
            else if (mouse.button === Qt.LeftButton)
                root.tapped()
        }
    }
}
