import QtQuick
import Tavix

// The phone's bottom navigation on a frosted strip over `backdrop`.
FrostedContainer {
    id: root
    objectName: "shellBottomBar"

    property var items: []
    property int selectedIndex: 0
    property var selectAction: null

    implicitHeight: navigationBar.implicitHeight
    radius: 0
    blurX: 15
    fill: Theme.withAlpha(Theme.palette.background, 0.85)

    Rectangle {
        width: parent.width
        height: 0.5
        color: Theme.extras.divider
    }
    TavixNavigationBar {
        id: navigationBar
        objectName: "shellNavigationBar"
        width: root.width
        model: root.items.map((item, index) => ({
            label: item.label,
            icon: index === root.selectedIndex ? item.selectedIcon : item.icon
        }))
        currentIndex: root.selectedIndex
        onActivated: index => {
            if (root.selectAction)
                root.selectAction(index)
        }
    }
}
