import QtQuick
import Tavix

// Stands in for the continue-watching row.
Shimmer {
    id: root
    readonly property real padding: Responsive.horizontalPadding(Window.width)
    readonly property real cardWidth: Responsive.continueWatchingCardWidth(Window.width, Window.height)
    readonly property real stripHeight: Responsive.continueWatchingRowHeight(Window.width, Window.height)

    implicitWidth: Window.width
    implicitHeight: 24 + 18 + 12 + stripHeight

    SkeletonBar { x: root.padding; y: 24; width: 160; height: 18 }
    Item {
        objectName: "skeletonStrip"
        x: root.padding
        y: 24 + 18 + 12
        width: root.width - 2 * root.padding
        height: root.stripHeight
        clip: true
        Row {
            spacing: 12
            Repeater {
                model: 4
                Column {
                    width: root.cardWidth
                    spacing: 0
                    Rectangle {
                        width: parent.width
                        height: root.stripHeight - 8 - 12 - 4 - 10
                        radius: 12
                        color: Theme.extras.skeletonBase
                    }
                    Item { width: 1; height: 8 }
                    SkeletonBar { width: parent.width * 0.7; height: 12 }
                    Item { width: 1; height: 4 }
                    SkeletonBar { width: parent.width * 0.4; height: 10 }
                }
            }
        }
    }
}
