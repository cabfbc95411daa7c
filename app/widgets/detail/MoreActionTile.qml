import QtQuick
import Tavix

// One entry of the detail page's further-actions sheet: an icon in a rounded
// square, the label, and an optional view at the end. Without a tap action
// it is drawn at half opacity and does nothing.
TvFocusable {
    id: root

    property string iconName: "add"
    property color iconColor: Theme.scheme.onSurface
    property string label: ""
    property Component trailing: null

    width: parent ? parent.width : 0
    height: row.height + 16
    customLook: true
    opacity: typeof tapAction === "function" ? 1 : 0.5
    activeFocusOnTab: typeof tapAction === "function"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.focused ? Theme.extras.surfaceHighest : "transparent"
        border.width: root.focused && root.tvLayout ? 2 : 0
        border.color: "white"
    }

    Row {
        id: row
        x: 8
        y: 8
        width: root.width - 16
        spacing: 16
        Rectangle {
            width: 46
            height: 46
            radius: 8
            color: Theme.extras.surfaceHighest
            border.width: 1
            border.color: Theme.scheme.outline
            TavixIcon {
                anchors.centerIn: parent
                name: root.iconName
                size: 22
                color: root.iconColor
            }
        }
        TavixText {
            objectName: "moreActionLabel"
            width: row.width - 62 - (trailingLoader.item ? trailingLoader.width + 16 : 0)
            height: 46
            textStyle: "titleMedium"
            font.weight: Font.DemiBold
            text: root.label
            color: Theme.scheme.onSurface
            elide: Text.ElideRight
        }
        Loader {
            id: trailingLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.trailing
        }
    }
}
