import QtQuick
import Tavix

// One entry of the TV side menu: its icon (filled while selected), and its
// label while the menu is expanded. Arrow keys follow the menu's order;
// Select or Enter runs `selectAction`.
TvFocusable {
    id: root

    property string iconName: ""
    property string label: ""
    property bool selected: false
    property bool expanded: false
    property var moveRightAction: null
    property var upAction: null
    property var downAction: null
    property bool rightBlocked: false
    property bool updateBadge: false

    customLook: true
    borderRadius: 16
    height: content.implicitHeight + 28
    activeFocusOnTab: false

    // Key-down events act; the matching key-up is taken as well for the keys
    // the menu owns.
    keyHandler: (event, pressed) => {
        if (!pressed)
            return event.key === Qt.Key_Up || event.key === Qt.Key_Down
                   || (event.key === Qt.Key_Right && (root.rightBlocked || typeof root.moveRightAction === "function"))
                   ? "handled" : "ignored"
        switch (event.key) {
        case Qt.Key_Right:
            if (root.rightBlocked)
                return "handled"
            if (typeof root.moveRightAction === "function") {
                root.moveRightAction()
                return "handled"
            }
            return "ignored"
        case Qt.Key_Up:
            if (typeof root.upAction === "function")
                root.upAction()
            return "handled"
        case Qt.Key_Down:
            if (typeof root.downAction === "function")
                root.downAction()
            return "handled"
        }
        return "ignored"
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.selected ? Theme.withAlpha(Theme.scheme.primary, 0.22)
             : root.focused ? Theme.withAlpha(Theme.scheme.primary, 0.14) : "transparent"
        border.width: root.focused ? 2 : root.selected ? 1 : 0
        border.color: root.focused ? Theme.scheme.onSurface : Theme.withAlpha(Theme.scheme.primary, 0.5)
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }

    Row {
        id: content
        x: root.expanded ? 12 : (root.width - implicitWidth) / 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        UpdateBadge {
            enabled: root.updateBadge
            TavixIcon {
                name: root.iconName
                size: 22
                color: root.selected ? Theme.scheme.primary : Theme.scheme.onSurface
            }
        }
        TavixText {
            objectName: "sideMenuLabel"
            visible: root.expanded
            width: Math.max(0, root.width - 24 - 22 - 12)
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textStyle: "bodyMedium"
            color: Theme.scheme.onSurface
            font.weight: root.selected ? Font.Bold : Font.Medium
            elide: Text.ElideRight
        }
    }
}
