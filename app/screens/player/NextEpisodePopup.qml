import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The offer of the next episode with its countdown. The card takes no focus;
// its two buttons are one focus group: Left and Right move between them,
// Enter presses the focused one, Escape and Back cancel, other keys go on to
// the page.
FrostedContainer {
    id: popup

    objectName: "nextEpisodePopup"

    property int countdown: 10
    property var cancelAction: () => {}
    property var playAction: () => {}

    // Puts the keyboard focus on "Play Now".
    function takeFocus() { playNow.forceActiveFocus() }

    implicitHeight: column.implicitHeight + 2 * 16
    radius: 16
    fill: Theme.withAlpha("black", 0.6)
    outline: Theme.withAlpha("white", 0.16)
    outlineWidth: 1

    FocusScope {
        id: group
        anchors.fill: parent
        anchors.margins: 16

        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Left:
                cancel.forceActiveFocus()
                break
            case Qt.Key_Right:
                playNow.forceActiveFocus()
                break
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Select:
                if (cancel.activeFocus)
                    popup.cancelAction()
                else if (playNow.activeFocus)
                    popup.playAction()
                break
            case Qt.Key_Escape:
            case Qt.Key_Back:
                popup.cancelAction()
                break
            default:
                return
            }
            event.accepted = true
        }

        Column {
            id: column
            width: parent.width
            spacing: 12

            Row {
                width: parent.width
                spacing: 12
                PlayerIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "skip_next"
                    size: 28
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28 - badge.width - 24
                    Text {
                        objectName: "nextEpisodeTitle"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: qsTrId("player_next_episode")
                        color: "white"
                        elide: Text.ElideRight
                        font: Theme.font("titleMedium")
                    }
                    Text {
                        objectName: "nextEpisodeCountdownText"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: qsTrId("player_playing_in").arg(popup.countdown)
                        color: Theme.withAlpha("white", 0.75)
                        elide: Text.ElideRight
                        font: Theme.font("bodySmall")
                    }
                }
                Rectangle {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(36, badgeText.implicitWidth + 16)
                    height: 36
                    radius: height / 2
                    color: Theme.withAlpha("white", 0.16)
                    Text {
                        id: badgeText
                        objectName: "nextEpisodeBadge"
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: popup.countdown + "s"
                        color: "white"
                        font: Theme.font("labelLarge")
                    }
                }
            }

            Row {
                anchors.right: parent.right
                spacing: 8
                NextEpisodePopupButton {
                    id: cancel
                    objectName: "nextEpisodeCancel"
                    text: qsTrId("player_cancel")
                    onClicked: popup.cancelAction()
                }
                NextEpisodePopupButton {
                    id: playNow
                    objectName: "nextEpisodePlayNow"
                    primary: true
                    iconName: "play"
                    text: qsTrId("player_play_now")
                    onClicked: popup.playAction()
                }
            }
        }
    }
}
