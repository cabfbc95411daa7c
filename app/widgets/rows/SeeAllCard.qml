import QtQuick
import QtQuick.Shapes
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

    Shape {
        id: outline
        objectName: "seeAllOutline"
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        readonly property real stroke: root.focused ? 2.5 : 1.4
        readonly property bool dashed: !root.focused
        readonly property real r: 12
        readonly property real x0: stroke / 2
        readonly property real y0: stroke / 2
        readonly property real x1: width - stroke / 2
        readonly property real y1: height - stroke / 2

        ShapePath {
            strokeColor: root.focused ? Theme.scheme.primary : Theme.extras.borderStrong
            strokeWidth: outline.stroke
            fillColor: "transparent"
            strokeStyle: outline.dashed ? ShapePath.DashLine : ShapePath.SolidLine
            // 6 px dashes with 5 px gaps, in units of the stroke width.
            dashPattern: [6 / outline.stroke, 5 / outline.stroke]
            PathSvg {
                path: {
                    const o = outline, r = o.r
                    return "M " + (o.x0 + r) + " " + o.y0 + " H " + (o.x1 - r)
                         + " A " + r + " " + r + " 0 0 1 " + o.x1 + " " + (o.y0 + r) + " V " + (o.y1 - r)
                         + " A " + r + " " + r + " 0 0 1 " + (o.x1 - r) + " " + o.y1 + " H " + (o.x0 + r)
                         + " A " + r + " " + r + " 0 0 1 " + o.x0 + " " + (o.y1 - r) + " V " + (o.y0 + r)
                         + " A " + r + " " + r + " 0 0 1 " + (o.x0 + r) + " " + o.y0
                }
            }
        }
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
