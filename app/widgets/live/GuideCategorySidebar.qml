import QtQuick
import Tavix

// The guide's category column: "Favorites" then every live category, 48 px
// each. Keys go to the controller, which selects, hands focus to the grid
// or to the side menu, and says which item to focus next.
Rectangle {
    id: root
    objectName: "guideCategorySidebar"

    property QtObject controller: null
    property bool hasMoveLeft: false
    readonly property alias list: items

    color: Theme.extras.surfaceRaised

    // Centres item `index` and gives it the keys once it is built.
    function focusItem(index) {
        if (index < 0 || index >= items.count)
            return
        scrollTo(index)
        Qt.callLater(() => {
            const item = items.itemAtIndex(index)
            if (item)
                item.forceActiveFocus()
        })
    }

    function scrollTo(index) {
        if (!root.controller || items.height <= 0)
            return
        scroll.stop()
        scroll.to = root.controller.sidebarScrollOffset(index, items.height,
                                                        Math.max(0, items.contentHeight - items.height))
        scroll.start()
    }

    Row {
        id: header
        x: 16
        height: 48
        spacing: 8
        TavixIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "list"
            size: 20
            color: Theme.extras.textSecondary
        }
        TavixText {
            anchors.verticalCenter: parent.verticalCenter
            //% "Categories"
            text: qsTrId("guide_categories")
            textStyle: "titleSmall"
        }
    }
    Rectangle {
        id: divider
        y: header.height
        width: parent.width
        height: 1
        color: Theme.extras.divider
    }

    ListView {
        id: items
        objectName: "guideSidebarItems"
        y: divider.y + 1
        width: parent.width
        height: parent.height - y
        clip: true
        model: root.controller ? root.controller.sidebarItems : []
        boundsBehavior: Flickable.StopAtBounds
        // Items are reached through the controller, not the view's own keys.
        keyNavigationEnabled: false
        // Built just ahead of the view, so the centring target exists.
        cacheBuffer: 480

        NumberAnimation {
            id: scroll
            target: items
            property: "contentY"
            duration: 200
            easing.type: Easing.OutCubic
        }

        delegate: Item {
            id: item
            required property int index
            required property var modelData
            readonly property bool selected: root.controller !== null && modelData.id === root.controller.selectedId
            readonly property bool focused: activeFocus

            objectName: "guideSidebarItem" + index
            width: ListView.view.width
            height: 48

            onActiveFocusChanged: if (activeFocus) root.scrollTo(index)
            Keys.onPressed: event => {
                if (event.isAutoRepeat && event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                    return
                event.accepted = root.controller.sidebarKey(event.key, item.index, root.hasMoveLeft)
            }

            Rectangle {
                anchors.fill: parent
                color: item.focused ? Theme.withAlpha(Theme.palette.ink, 0.12)
                                    : item.selected ? Theme.withAlpha(Theme.scheme.primary, 0.14) : "transparent"
            }
            Rectangle {
                width: 3
                height: parent.height
                color: Theme.scheme.primary
                visible: item.selected || item.focused
            }
            TavixIcon {
                id: star
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                visible: item.modelData.favorites === true
                name: item.selected || item.focused ? "star" : "star_border"
                size: 18
                color: item.selected || item.focused ? Qt.rgba(251 / 255, 191 / 255, 36 / 255, 1) : Theme.palette.muted
            }
            TavixText {
                objectName: "guideSidebarLabel"
                anchors.left: star.visible ? star.right : parent.left
                anchors.leftMargin: star.visible ? 8 : 16
                anchors.right: count.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: item.modelData.favorites ? qsTrId("guide_favorites") : item.modelData.label
                textStyle: item.selected || item.focused ? "titleSmall" : "bodyMedium"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TavixText {
                id: count
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: item.modelData.favorites !== true
                text: item.modelData.favorites ? "" : String(item.modelData.count)
                textStyle: "bodySmall"
                color: Theme.extras.textSecondary
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.controller.selectCategory(item.modelData.id)
            }
        }
    }
}
