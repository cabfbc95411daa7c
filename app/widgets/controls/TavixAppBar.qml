import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed app bar: page background, no shadow, the title left-aligned in
// headlineLarge and the strong colour; `actions` go to its right end.
ToolBar {
    id: control

    property string title: ""
    default property alias actions: actionRow.data

    leftPadding: 16
    rightPadding: 8

    background: Rectangle {
        color: Theme.palette.background
    }

    contentItem: Item {
        implicitHeight: 56
        Text {
            objectName: "appBarTitle"
            textFormat: Text.PlainText
            anchors.left: parent.left
            anchors.right: actionRow.left
            anchors.verticalCenter: parent.verticalCenter
            text: control.title
            font: Theme.font("headlineLarge")
            color: Theme.palette.strong
            elide: Text.ElideRight
        }
        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
    }
}
