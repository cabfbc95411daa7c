import QtQuick
import QtQuick.Layouts
import Tavix

// One copy in a quality picker: the high-definition icon and its label; the
// marked copy in the primary colour and bold with a check mark at the end.
// Focus shows the primary colour at 14 %.
TvFocusable {
    id: row

    property string label: ""
    property bool marked: false

    customLook: true
    borderRadius: 8
    implicitHeight: 52

    Rectangle {
        objectName: "qualityRowHighlight"
        anchors.fill: parent
        radius: row.borderRadius
        color: row.focused ? Theme.withAlpha(Theme.scheme.primary, 0.14) : "transparent"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16

        TavixIcon {
            objectName: "qualityRowIcon"
            name: "hd"
            size: 24
            color: row.marked ? Theme.scheme.primary : Theme.scheme.onSurface
        }
        Text {
            objectName: "qualityRowLabel"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: row.label
            elide: Text.ElideRight
            color: row.marked ? Theme.scheme.primary : Theme.scheme.onSurface
            font.family: Theme.font("bodyLarge").family
            font.pixelSize: Theme.font("bodyLarge").pixelSize
            font.bold: row.marked
        }
        TavixIcon {
            objectName: "qualityRowCheck"
            visible: row.marked
            name: "check"
            size: 20
            color: Theme.scheme.primary
        }
    }
}
