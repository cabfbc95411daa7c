import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tavix

// Puts the shown title into the profile's lists. Without a label it is the
// action row's outlined button ("Add to list"); with one, a tile of the
// further-actions sheet. Either opens the add-to-list sheet of `channel`
// (a ChannelValue), whose model the root makes.
Item {
    id: root

    property var channel: null
    property QtObject appRoot: null
    property real size: 48
    property string label: ""

    implicitWidth: label === "" ? outlined.implicitWidth : tile.implicitWidth
    implicitHeight: label === "" ? outlined.implicitHeight : tile.implicitHeight
    width: label === "" ? implicitWidth : (parent ? parent.width : implicitWidth)

    function openSheet() {
        if (!root.appRoot || !root.channel)
            return
        const sheet = sheetComponent.createObject(T.Overlay.overlay ? T.Overlay.overlay : root)
        sheet.model = root.appRoot.createViewModel("AddToListSheet", { channel: root.channel }, sheet)
        sheet.returnKeysTo = root.label === "" ? outlined : tile
        sheet.open()
    }

    AnimatedOutlinedActionButton {
        id: outlined
        objectName: "addToListButton"
        visible: root.label === ""
        size: root.size
        iconName: "playlist_add"
        label: qsTrId("quick_add_to_list")
        pressAction: () => root.openSheet()
    }

    MoreActionTile {
        id: tile
        objectName: "addToListTile"
        visible: root.label !== ""
        iconName: "playlist_add"
        label: root.label
        tapAction: () => root.openSheet()
    }

    Component {
        id: sheetComponent
        AddToListSheet {
            onClosed: destroy()
        }
    }
}
