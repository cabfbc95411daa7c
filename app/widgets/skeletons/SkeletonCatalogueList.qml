import QtQuick
import Tavix

// Stands in for a list of category rows: three rows under one highlight that
// crosses them together.
Shimmer {
    id: root
    implicitWidth: Window.width
    implicitHeight: rows.implicitHeight

    Column {
        id: rows
        width: root.width
        Repeater {
            model: 3
            SkeletonCategoryRow {
                width: rows.width
                height: implicitHeight
                standalone: false
            }
        }
    }
}
