import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The offer to jump over an episode's intro, recap or credits; tap only.
AbstractButton {
    id: pill

    objectName: "skipSegmentPill"

    // "intro", "recap" or "outro".
    property string kind: ""
    property Item backdrop: null

    focusPolicy: Qt.NoFocus
    text: kind === "intro" ? qsTrId("player_skip_intro")
        : kind === "recap" ? qsTrId("player_skip_recap")
        : kind === "outro" ? qsTrId("player_skip_credits") : ""
    Accessible.name: text
    implicitWidth: row.implicitWidth + 40
    implicitHeight: 48

    background: FrostedContainer {
        backdrop: pill.backdrop
        radius: height / 2
        fill: Theme.withAlpha("black", pill.hovered ? 0.7 : 0.55)
        outline: Theme.withAlpha("white", 0.24)
        outlineWidth: 1
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Text {
                objectName: "skipSegmentText"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: pill.text
                color: "white"
                font: Theme.font("labelLarge")
            }
            PlayerIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "fast_forward"
                size: 20
            }
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
