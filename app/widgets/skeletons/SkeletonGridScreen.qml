import QtQuick
import Tavix

// Stands in for a grid page: nine cells in three columns.
Shimmer {
    id: root
    implicitWidth: Window.width
    implicitHeight: grid.implicitHeight + 32

    readonly property real cellWidth: (width - 32 - 2 * 12) / 3
    readonly property real cellHeight: cellWidth / 0.55

    Grid {
        id: grid
        x: 16
        y: 16
        columns: 3
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: 9
            Column {
                width: root.cellWidth
                height: root.cellHeight
                Rectangle {
                    width: parent.width
                    height: root.cellHeight - 8 - 12
                    radius: 12
                    color: Theme.extras.skeletonBase
                }
                Item { width: 1; height: 8 }
                SkeletonBar { width: 80; height: 12 }
            }
        }
    }
}
