import QtQuick
import Tavix

// Stands in for a home or catalogue row of posters, at the row's own size.
Shimmer {
    id: root
    readonly property real padding: Responsive.horizontalPadding(Window.width)
    readonly property real cardWidth: Responsive.cardWidth(Window.width, Window.height)
    readonly property real stripHeight: Responsive.contentRowHeight(Window.width, Window.height)

    implicitWidth: Window.width
    implicitHeight: 24 + 18 + 12 + stripHeight

    SkeletonBar { x: root.padding; y: 24; width: 140; height: 18 }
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
                model: 5
                Column {
                    objectName: "skeletonCard"
                    width: root.cardWidth
                    spacing: 8
                    SkeletonPoster { width: parent.width }
                    SkeletonBar { width: parent.width * 0.7; height: 12 }
                }
            }
        }
    }
}
