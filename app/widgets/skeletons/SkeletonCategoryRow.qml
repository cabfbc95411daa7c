import QtQuick
import Tavix

// Stands in for one category row. Alone (`standalone`) it has its own moving
// highlight; inside SkeletonCatalogueList the list's one highlight covers it.
Shimmer {
    id: root
    property bool standalone: true

    active: standalone
    implicitWidth: Window.width
    implicitHeight: 24 + 18 + 12 + 230

    SkeletonBar { x: 16; y: 24; width: 140; height: 18 }
    Item {
        objectName: "skeletonStrip"
        x: 16
        y: 24 + 18 + 12
        width: root.width - 32
        height: 230
        clip: true
        Row {
            spacing: 12
            Repeater {
                model: 5
                Column {
                    width: 130
                    spacing: 8
                    SkeletonPoster { width: 130 }
                    SkeletonBar { width: 90; height: 12 }
                }
            }
        }
    }
}
