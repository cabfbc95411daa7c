import QtQuick
import Tavix

// Stands in for a list page: eight rows of a round picture and two lines.
Shimmer {
    id: root
    implicitWidth: Window.width
    implicitHeight: list.implicitHeight

    Column {
        id: list
        width: root.width
        Repeater {
            model: 8
            Item {
                width: list.width
                height: 48 + 16
                Row {
                    x: 16
                    y: 8
                    spacing: 16
                    Rectangle {
                        width: 48
                        height: 48
                        radius: 24
                        color: Theme.extras.skeletonBase
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        SkeletonBar { width: 160; height: 14 }
                        Item { width: 1; height: 8 }
                        SkeletonBar { width: 100; height: 10 }
                    }
                }
            }
        }
    }
}
