import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The navigation rail of large windows: "Tavix Player", the four tabs with
// their labels, and at the bottom the profile, search and settings buttons.
Rectangle {
    id: root
    objectName: "shellRail"

    property int selectedIndex: 0
    property var items: []
    property var selectAction: null
    property var profileAction: null
    property var searchAction: null
    property var settingsAction: null
    property string profileName: ""
    property string profileAvatar: ""
    property bool profileKids: false

    implicitWidth: 96
    color: Theme.palette.background

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        topPadding: 16
        spacing: 0

        TavixText {
            objectName: "railTitle"
            width: root.width
            horizontalAlignment: Text.AlignHCenter
            text: "Tavix Player"
            textStyle: "bodyLarge"
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.5
            color: Theme.scheme.primary
            wrapMode: Text.Wrap
            bottomPadding: 16
        }

        Repeater {
            model: root.items
            delegate: TvFocusable {
                required property int index
                required property var modelData
                readonly property bool selected: index === root.selectedIndex
                objectName: "railItem_" + index
                width: root.width
                height: 72
                customLook: true
                tapAction: () => root.selectAction(index)

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    width: 56
                    height: 32
                    radius: 16
                    color: parent.selected ? Theme.withAlpha(Theme.scheme.primary, 0.22)
                         : parent.focused ? Theme.withAlpha(Theme.scheme.primary, 0.14) : "transparent"
                    border.width: parent.focused ? 2 : 0
                    border.color: Theme.scheme.onSurface
                    TavixIcon {
                        anchors.centerIn: parent
                        name: parent.parent.selected ? modelData.selectedIcon : modelData.icon
                        size: 24
                        color: parent.parent.selected ? Theme.scheme.primary : Theme.scheme.onSurface
                    }
                }
                TavixText {
                    y: 44
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.label
                    textStyle: "labelMedium"
                    elide: Text.ElideRight
                }
            }
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 8

        TvFocusable {
            objectName: "railProfile"
            width: 40
            height: 40
            tapAction: () => root.profileAction()
            ProfileAvatarTile {
                anchors.centerIn: parent
                value: root.profileAvatar
                fallbackName: root.profileName
                kids: root.profileKids
                size: 28
                cornerRadius: 14
            }
            HoverHandler { id: profileHover }
            ToolTip.visible: profileHover.hovered
            ToolTip.text: qsTrId("shell_manage_profiles")
        }
        TvFocusable {
            objectName: "railSearch"
            width: 40
            height: 40
            tapAction: () => root.searchAction()
            TavixIcon { anchors.centerIn: parent; name: "search"; size: 24; color: Theme.scheme.onSurface }
            HoverHandler { id: searchHover }
            ToolTip.visible: searchHover.hovered
            ToolTip.text: qsTrId("shell_nav_search")
        }
        TvFocusable {
            objectName: "railSettings"
            width: 40
            height: 40
            tapAction: () => root.settingsAction()
            UpdateBadge {
                anchors.centerIn: parent
                TavixIcon { name: "settings"; size: 24; color: Theme.scheme.onSurface }
            }
            HoverHandler { id: settingsHover }
            ToolTip.visible: settingsHover.hovered
            ToolTip.text: qsTrId("shell_settings")
        }
    }
}
