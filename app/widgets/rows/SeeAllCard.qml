import QtQuick
import Tavix

// The card after the last poster of a row: opens the full list. Poster-shaped
// (1.5 x its width high), a dashed outline that turns solid when focused, and
// focus never leaves it to the right.
TvFocusable {
    id: root

    property real cardWidth: 130

    width: cardWidth
    height: cardWidth * 1.5
    borderRadius: 12
    customLook: true
    keyHandler: event => event.key === Qt.Key_Right ? "handled" : "ignored"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.withAlpha(Theme.extras.surfaceRaised, 0.35)
    }

    RoundedBox {
        id: outline
        objectName: "seeAllOutline"
        anchors.fill: parent
        readonly property real stroke: root.focused ? 2.5 : 1.4
        readonly property bool dashed: !root.focused
        topLeft: 12
        topRight: 12
        bottomLeft: 12
        bottomRight: 12
        fillColor: "transparent"
        strokeColor: root.focused ? Theme.scheme.primary : Theme.extras.borderStrong
        strokeWidth: stroke
        // 6 px dashes with 5 px gaps, in units of the stroke width.
        dashPattern: dashed ? [6 / stroke, 5 / stroke] : []
    }

    Column {
        anchors.centerIn: parent
        spacing: 8
        TavixIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "chevron_right_rounded"
            size: 34
            color: root.focused ? Theme.scheme.primary : Theme.extras.textSecondary
        }
        TavixText {
            objectName: "seeAllLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: "labelLarge"
            text: qsTrId("widgets_see_all")
            color: root.focused ? Theme.extras.textPrimary : Theme.extras.textSecondary
        }
    }
}
