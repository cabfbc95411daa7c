import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The phone layout's app bar: the logo lockup ("Tavix"), then the profile,
// search and settings buttons. On the home tab it has the page colour and no
// shadow, so the feed runs up behind it.
Rectangle {
    id: root
    objectName: "shellPhoneAppBar"

    property bool homeTab: true
    property var profileAction: null
    property var searchAction: null
    property var settingsAction: null
    property string profileName: ""
    property string profileAvatar: ""
    property bool profileKids: false

    implicitHeight: 56
    color: homeTab ? Theme.palette.background : Theme.extras.surfaceRaised

    Row {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Image {
            objectName: "phoneLogo"
            width: 26
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/tavix/brand/logo.svg"
            sourceSize: Qt.size(52, 44)
            fillMode: Image.PreserveAspectFit
        }
        TavixText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Tavix"
            textStyle: "titleLarge"
            font.weight: Font.DemiBold
            font.letterSpacing: -0.27
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        TvFocusable {
            objectName: "phoneProfile"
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
            objectName: "phoneSearch"
            width: 40
            height: 40
            tapAction: () => root.searchAction()
            TavixIcon { anchors.centerIn: parent; name: "search"; size: 20; color: Theme.scheme.onSurface }
            HoverHandler { id: searchHover }
            ToolTip.visible: searchHover.hovered
            ToolTip.text: qsTrId("shell_nav_search")
        }
        TvFocusable {
            objectName: "phoneSettings"
            width: 40
            height: 40
            tapAction: () => root.settingsAction()
            UpdateBadge {
                anchors.centerIn: parent
                TavixIcon { name: "settings"; size: 20; color: Theme.scheme.onSurface }
            }
            HoverHandler { id: settingsHover }
            ToolTip.visible: settingsHover.hovered
            ToolTip.text: qsTrId("shell_settings")
        }
    }
}
