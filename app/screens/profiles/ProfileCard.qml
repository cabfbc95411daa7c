import QtQuick
import QtQuick.Layouts
import Tavix

// One profile: its avatar on its tile, a lock badge when it has a PIN, the
// name and, for a kids profile, "KIDS". Enter, Space or a tap picks it.
FocusScope {
    id: card

    property var profile: ({})
    property string avatarBaseUrl: ""
    signal activated()

    objectName: "profileCard_" + (profile.name || "")
    activeFocusOnTab: true
    implicitHeight: column.implicitHeight

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
                || event.key === Qt.Key_Select) {
            event.accepted = true
            card.activated()
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 8

        Item {
            Layout.preferredWidth: card.width
            Layout.preferredHeight: card.width
            ProfileAvatarTile {
                anchors.fill: parent
                size: card.width
                cornerRadius: 16
                value: card.profile.avatar || ""
                fallbackName: card.profile.name || ""
                kids: card.profile.kids === true
                baseUrl: card.avatarBaseUrl
            }
            Rectangle {
                objectName: "profileLockBadge"
                visible: card.profile.hasPin === true
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.6)
                TavixIcon {
                    anchors.centerIn: parent
                    name: "lock_outline"
                    size: 16
                    color: "white"
                }
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: 20
                color: "transparent"
                border.width: 3
                border.color: "white"
                visible: card.activeFocus
            }
        }
        Text {
            objectName: "profileName"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            text: card.profile.name || ""
            font: Theme.font("titleMedium")
            color: Theme.extras.textPrimary
        }
        Text {
            objectName: "profileKidsLabel"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: card.profile.kids === true
            text: qsTrId("profiles_kids_badge")
            font: Theme.font("labelSmall")
            color: Theme.extras.textSecondary
        }
    }

    TapHandler {
        onTapped: {
            card.forceActiveFocus()
            card.activated()
        }
    }
}
