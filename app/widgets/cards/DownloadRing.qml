import QtQuick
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

    ProgressRing {
        anchors.fill: parent
        rotation: root.known ? 0 : root.spin
        trackColor: Theme.withAlpha("white", 0.2)
        arcColor: "white"
        strokeWidth: 3
        startAngle: -90
        sweepAngle: root.known ? 360 * root.share : 90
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
