import QtQuick
import Tavix

// The main shell's navigation on the TV layout: the profile button, the
// navigation items and the settings item down the left edge. 88 px wide with
// icons only while the focus is elsewhere; 248 px with labels and the
// profile's name while the focus is inside. The arrow keys walk the menu in
// a fixed order; Right hands the focus back to the content.
FocusScope {
    id: root
    objectName: "tvSideNavigation"

    property int selectedIndex: 0
    // { icon, selectedIcon, label } in display order.
    property var items: []
    property var selectAction: null
    property var moveRightAction: null
    property var settingsAction: null
    property var profileAction: null
    property string profileName: ""
    property string profileAvatar: ""
    property bool profileKids: false

    readonly property bool expanded: activeFocus
    readonly property alias profileButton: profileButton
    readonly property alias settingsItem: settingsItem

    // The entry of item `index` (its focus node).
    function itemAt(index) {
        return entries.itemAt(index)
    }
    function focusItem(index) {
        const entry = entries.itemAt(index)
        if (entry)
            entry.forceActiveFocus()
    }

    width: expanded ? 248 : 88
    Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Rectangle {
        objectName: "sideMenuPanel"
        anchors.fill: parent
        visible: root.expanded
        color: Theme.extras.surfaceRaised
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Theme.extras.divider
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.expanded
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.6) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        anchors.topMargin: 20
        anchors.bottomMargin: 20

        TvFocusable {
            id: profileButton
            objectName: "sideMenuProfile"
            width: column.width
            height: 52
            customLook: true
            borderRadius: 16
            activeFocusOnTab: false
            tapAction: () => { if (typeof root.profileAction === "function") root.profileAction() }
            keyHandler: (event, pressed) => {
                if (event.key === Qt.Key_Down) {
                    if (pressed && entries.count > 0)
                        root.focusItem(0)
                    return "handled"
                }
                if (event.key === Qt.Key_Right) {
                    if (pressed && typeof root.moveRightAction === "function")
                        root.moveRightAction()
                    return "handled"
                }
                return event.key === Qt.Key_Up ? "handled" : "ignored"
            }

            Rectangle {
                anchors.fill: parent
                radius: 16
                color: profileButton.focused ? Theme.withAlpha(Theme.scheme.primary, 0.14) : "transparent"
                border.width: profileButton.focused ? 2 : 0
                border.color: Theme.scheme.onSurface
            }
            Row {
                x: root.expanded ? 12 : (profileButton.width - implicitWidth) / 2
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                ProfileAvatarTile {
                    value: root.profileAvatar
                    fallbackName: root.profileName
                    kids: root.profileKids
                    size: 32
                    cornerRadius: 16
                }
                TavixText {
                    objectName: "sideMenuProfileName"
                    visible: root.expanded
                    width: Math.max(0, profileButton.width - 24 - 32 - 12)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.profileName !== "" ? root.profileName : qsTrId("shell_manage_profiles")
                    textStyle: "bodyMedium"
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
        }

        Item { width: 1; height: 28 }

        Flickable {
            id: itemList
            width: column.width
            height: column.height - profileButton.height - 28 - settingsItem.height
            contentHeight: itemColumn.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: itemColumn
                width: itemList.width
                spacing: 8

                Repeater {
                    id: entries
                    model: root.items
                    delegate: TvSideNavigationItem {
                        required property int index
                        required property var modelData
                        objectName: "main_shell_nav_" + index
                        width: itemColumn.width
                        iconName: index === root.selectedIndex ? modelData.selectedIcon : modelData.icon
                        label: modelData.label
                        selected: index === root.selectedIndex
                        expanded: root.expanded
                        tapAction: () => { if (typeof root.selectAction === "function") root.selectAction(index) }
                        moveRightAction: root.moveRightAction
                        upAction: () => index === 0 ? profileButton.forceActiveFocus() : root.focusItem(index - 1)
                        downAction: () => index < entries.count - 1 ? root.focusItem(index + 1)
                                                                     : settingsItem.forceActiveFocus()
                        onActiveFocusChanged: if (activeFocus) itemList.contentY = Math.max(0,
                            Math.min(y, itemList.contentHeight - itemList.height))
                    }
                }
            }
        }

        TvSideNavigationItem {
            id: settingsItem
            objectName: "sideMenuSettings"
            width: column.width
            iconName: "settings"
            label: qsTrId("shell_settings")
            expanded: root.expanded
            rightBlocked: true
            updateBadge: true
            tapAction: () => { if (typeof root.settingsAction === "function") root.settingsAction() }
            upAction: () => entries.count > 0 ? root.focusItem(entries.count - 1) : profileButton.forceActiveFocus()
        }
    }
}
