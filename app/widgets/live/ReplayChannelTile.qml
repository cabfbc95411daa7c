import QtQuick
import QtQuick.Layouts
import Tavix

// One archived channel of the Replay view: its image (or the replay
// placeholder), its title and a replay icon; a primary border while focused.
TvFocusable {
    id: root

    property var tile: ({})

    objectName: "replayChannelTile"
    customLook: true
    implicitHeight: 74
    Accessible.role: Accessible.Button
    Accessible.name: tile.accessibleName || ""

    Rectangle {
        width: root.width
        height: root.height
        radius: 12
        color: Theme.extras.surfaceRaised
        border.width: root.focused ? 2 : 1
        border.color: root.focused ? Theme.scheme.primary : Theme.extras.divider

        RowLayout {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 58
                Layout.preferredHeight: 58
                radius: 8
                color: Theme.extras.surfaceHigh
                Image {
                    id: logo
                    anchors.fill: parent
                    anchors.margins: 4
                    source: root.tile.logoUrl || ""
                    sourceSize.width: 116
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    visible: status === Image.Ready
                }
                TavixIcon {
                    objectName: "replayLogoFallback"
                    anchors.centerIn: parent
                    visible: !root.tile.logoUrl || logo.status === Image.Error
                    name: "replay"
                    color: Theme.extras.textMuted
                }
            }
            TavixText {
                objectName: "replayChannelTitle"
                Layout.fillWidth: true
                text: root.tile.title || ""
                textStyle: "titleSmall"
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            TavixIcon {
                name: "replay"
                color: root.focused ? Theme.scheme.primary : Theme.palette.ink
            }
        }
    }
}
