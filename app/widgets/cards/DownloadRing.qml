import QtQuick
import QtQuick.Shapes
import Tavix

// A 40 x 40 ring of a running download: the downloaded share as a white arc
// with its percentage, or a spinning arc and a download icon while the share
// is unknown.
Item {
    id: root

    property real share: 0
    property string percentText: ""
    property bool running: true
    readonly property bool known: share > 0
    property real spin: 0

    width: 40
    height: 40

    NumberAnimation on spin {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: root.running && !root.known
    }

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        rotation: root.known ? 0 : root.spin
        ShapePath {
            strokeColor: Theme.withAlpha("white", 0.2)
            strokeWidth: 3
            fillColor: "transparent"
            PathAngleArc { centerX: 20; centerY: 20; radiusX: 18.5; radiusY: 18.5; startAngle: 0; sweepAngle: 360 }
        }
        ShapePath {
            strokeColor: "white"
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 20; centerY: 20; radiusX: 18.5; radiusY: 18.5
                startAngle: -90
                sweepAngle: root.known ? 360 * root.share : 90
            }
        }
    }

    Text {
        objectName: "downloadPercent"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: root.known
        text: root.percentText
        color: "white"
        font.family: Theme.textFamily
        font.pixelSize: 9
        font.weight: Font.Bold
    }
    TavixIcon {
        objectName: "downloadIcon"
        anchors.centerIn: parent
        visible: !root.known
        name: "download"
        size: 16
        color: "white"
    }
}
