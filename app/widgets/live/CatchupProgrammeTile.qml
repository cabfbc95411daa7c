import QtQuick
import QtQuick.Layouts
import Tavix

// One past programme of the replay sheet: its times, title, description and
// a play icon; a primary border while focused. Select or Enter (repeats
// too) and a tap activate it.
TvFocusable {
    id: tile

    property var programme: ({})

    customLook: true
    implicitHeight: Math.max(64, row.implicitHeight + 24)
    Accessible.role: Accessible.Button
    Accessible.name: programme.accessibleName || ""
    keyHandler: (event, pressed) => {
        const activation = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                           || event.key === Qt.Key_Select
        if (pressed && activation) {
            tile.activate()
            return "handled"
        }
        return "ignored"
    }

    Rectangle {
        width: tile.width
        height: tile.height
        radius: 12
        color: Theme.extras.surfaceRaised
        border.width: tile.focused ? 2 : 1
        border.color: tile.focused ? Theme.scheme.primary : Theme.extras.divider

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            ColumnLayout {
                spacing: 2
                Layout.preferredWidth: 48
                TavixText { objectName: "catchupTileStart"; text: tile.programme.startTime || ""; textStyle: "labelLarge" }
                TavixText {
                    objectName: "catchupTileEnd"
                    text: tile.programme.endTime || ""
                    textStyle: "labelSmall"
                    color: Theme.extras.textMuted
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                TavixText {
                    objectName: "catchupTileTitle"
                    Layout.fillWidth: true
                    text: tile.programme.title || ""
                    textStyle: "titleSmall"
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                TavixText {
                    objectName: "catchupTileDescription"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: tile.programme.description || ""
                    textStyle: "bodySmall"
                    color: Theme.extras.textMuted
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
            }
            TavixIcon {
                objectName: "catchupTilePlay"
                name: "play_arrow"
                size: 32
                color: tile.focused ? Theme.scheme.primary : Theme.palette.ink
            }
        }
    }
}
