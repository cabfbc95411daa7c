import QtQuick
import Tavix

// "Something is loading": a card with a turning ring around an icon, a title,
// an optional subtitle and three pulsing dots, all on one 1400 ms cycle that
// runs while the view is shown.
Item {
    id: root

    property string title
    property string subtitle: ""
    property string iconName: "movie"
    property bool compact: false
    property real outerSpacing: 32
    // Off while the state sits out of sight (a list's footer far below its
    // view): a cycle running there still makes every frame be drawn again.
    property bool running: true

    readonly property real ringSize: compact ? 64 : 80
    readonly property real strokeWidth: compact ? 3 : 3.5
    property real cycle: 0

    implicitWidth: card.implicitWidth + 2 * outerSpacing
    implicitHeight: card.implicitHeight + 2 * outerSpacing

    NumberAnimation on cycle {
        from: 0
        to: 1
        duration: 1400
        loops: Animation.Infinite
        running: root.visible && root.running
    }

    Rectangle {
        id: card
        objectName: "loadingCard"
        anchors.centerIn: parent
        width: Math.min(root.compact ? 420 : 520, root.width - 2 * root.outerSpacing)
        readonly property real inner: root.compact ? 24 : 32
        implicitWidth: column.implicitWidth + 2 * inner
        implicitHeight: column.implicitHeight + 2 * inner
        height: implicitHeight
        radius: root.compact ? 16 : 24
        color: Theme.extras.surfaceRaised
        border.width: 1
        border.color: Theme.extras.divider

        Column {
            id: column
            anchors.centerIn: parent
            width: card.width - 2 * card.inner

            Item {
                id: ring
                objectName: "loadingRing"
                width: root.ringSize
                height: root.ringSize
                anchors.horizontalCenter: parent.horizontalCenter

                ProgressRing {
                    anchors.fill: parent
                    rotation: root.cycle * 360
                    trackColor: Theme.extras.borderStrong
                    arcColor: Theme.scheme.primary
                    strokeWidth: root.strokeWidth
                    // From 12 o'clock, 0.55 pi clockwise.
                    startAngle: -90
                    sweepAngle: 99
                }
                TavixIcon {
                    anchors.centerIn: parent
                    name: root.iconName
                    size: root.compact ? 26 : 32
                    color: Theme.scheme.primary
                }
            }

            Item { width: 1; height: root.compact ? 18 : 24 }

            Text {
                objectName: "loadingTitle"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.title
                color: Theme.extras.textPrimary
                font.family: Theme.textFamily
                font.pixelSize: 18
                font.weight: Font.Bold
                font.letterSpacing: -0.3
            }

            Item { width: 1; height: 8; visible: root.subtitle !== "" }
            Text {
                objectName: "loadingSubtitle"
                textFormat: Text.PlainText
                visible: root.subtitle !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.subtitle
                color: Theme.extras.textSecondary
                font: Theme.font("bodyMedium")
                lineHeightMode: Text.FixedHeight
                lineHeight: 16 * 1.45
            }

            Item { width: 1; height: root.compact ? 16 : 20 }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        // The dot's slice of the cycle, eased in and out.
                        readonly property real local: Math.max(0, Math.min(1, (root.cycle - 0.2 * index) / 0.6))
                        readonly property real eased: local < 0.5 ? 2 * local * local
                                                                  : 1 - Math.pow(-2 * local + 2, 2) / 2
                        readonly property real swell: Math.sin(eased * Math.PI)
                        width: 8
                        height: 8
                        radius: 4
                        color: Theme.scheme.primary
                        opacity: 0.3 + 0.7 * swell
                        scale: 0.8 + 0.3 * swell
                    }
                }
            }
        }
    }
}
