import QtQuick
import QtQuick.Controls.Basic
import Tavix

// A fully rounded progress pill of the main shell (catalogue sync, TMDB
// matching): a small ring and one line of text on the given colour at 12 %.
// Dragging it sideways past a third of its width swipes it away.
Item {
    id: root

    property string text: ""
    property color tint: Theme.scheme.primary

    signal dismissed()

    implicitHeight: pill.height + 8
    implicitWidth: 320

    Rectangle {
        id: pill
        x: 12
        width: root.width - 24
        height: row.implicitHeight + 16
        radius: height / 2
        color: Theme.withAlpha(root.tint, 0.12)
        opacity: 1 - Math.min(0.8, Math.abs(x - 12) / Math.max(1, width))

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            width: parent.width - 24
            spacing: 8
            Item { width: 4; height: 1 }
            BusyIndicator {
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                running: root.visible
            }
            TavixText {
                objectName: "shellPillText"
                width: row.width - 4 - 14 - 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                textStyle: "bodySmall"
                elide: Text.ElideRight
            }
        }

        DragHandler {
            id: swipe
            target: pill
            yAxis.enabled: false
            onActiveChanged: {
                if (active)
                    return
                if (Math.abs(pill.x - 12) > pill.width / 3)
                    root.dismissed()
                pill.x = 12
            }
        }
    }
}
