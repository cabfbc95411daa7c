import QtQuick
import Tavix

// Stands in for a whole detail page.
Shimmer {
    id: root
    implicitWidth: Window.width
    implicitHeight: Window.height

    Column {
        width: root.width
        Rectangle {
            width: parent.width
            height: Window.height / 2
            color: Theme.extras.skeletonBase
        }
        Column {
            x: 16
            topPadding: 16
            width: parent.width - 32
            SkeletonBar { width: 220; height: 28 }
            Item { width: 1; height: 12 }
            SkeletonBar { width: 160; height: 14 }
            Item { width: 1; height: 24 }
            SkeletonBar { width: parent.width; height: 52; radius: 16 }
            Item { width: 1; height: 24 }
            Repeater {
                model: 4
                Column {
                    width: parent.width
                    SkeletonBar { width: parent.width; height: 14 }
                    Item { width: 1; height: 10 }
                }
            }
        }
    }
}
