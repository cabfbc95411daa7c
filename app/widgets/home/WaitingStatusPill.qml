import QtQuick
import Tavix

// A pill of the first-sync waiting view: its icon and label on its colour at
// 12 % with a 1 px border at 24 %.
Rectangle {
    id: root

    property string iconName: ""
    property string label: ""
    property color tint: Theme.scheme.primary

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 20
    radius: height / 2
    color: Theme.withAlpha(tint, 0.12)
    border.width: 1
    border.color: Theme.withAlpha(tint, 0.24)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        TavixIcon { name: root.iconName; size: 16; color: root.tint; anchors.verticalCenter: parent.verticalCenter }
        TavixText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textStyle: "bodySmall"
            font.weight: Font.DemiBold
        }
    }
}
