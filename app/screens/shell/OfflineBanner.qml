import QtQuick
import Tavix

// The full-width strip above the pages while the device is offline.
Rectangle {
    id: banner

    implicitHeight: row.implicitHeight + 8
    color: "#EF6C00"

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        TavixIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "wifi_off"
            size: 18
            color: "white"
        }
        Text {
            objectName: "offlineText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            //% "No internet connection"
            text: qsTrId("shell_offline_banner")
            color: "white"
            font.family: Theme.textFamily
            font.pixelSize: 13
        }
    }
}
