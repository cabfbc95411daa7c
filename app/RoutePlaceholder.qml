import QtQuick
import QtQuick.Controls.Basic

// The page of one route until its screen exists: it names the screen and the
// address. It also shows the router's own pages: not found (with a way home)
// and the invalid detail link.
Item {
    id: placeholder

    // The router's page map (kind, screen, location, arguments, …).
    property var page: ({})
    property QtObject router: null

    readonly property string kind: page.kind || ""

    objectName: "routePage:" + (page.location || "")

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#141824" }
            GradientStop { position: 1.0; color: "#0B0D12" }
        }
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 8
        visible: placeholder.kind === "screen"

        Text {
            objectName: "routeScreen"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: placeholder.page.screen || ""
            color: "#F4F5F8"
            font.pixelSize: 28
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "routeLocation"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: placeholder.page.location || ""
            color: "#9AA3B5"
            font.pixelSize: 16
            wrapMode: Text.WrapAnywhere
        }
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        visible: placeholder.kind === "notFound"

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: "transparent"
            border.width: 5
            border.color: Qt.rgba(1, 1, 1, 0.54)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: "!"
                color: Qt.rgba(1, 1, 1, 0.54)
                font.pixelSize: 36
                font.bold: true
            }
        }
        Item { width: 1; height: 16 }
        Text {
            objectName: "notFoundTitle"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("router_page_not_found")
            color: "#FFFFFF"
            font.pixelSize: 18
            font.bold: true
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "notFoundAddress"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: placeholder.page.arguments ? (placeholder.page.arguments.address || "") : ""
            color: Qt.rgba(1, 1, 1, 0.54)
            font.pixelSize: 12
            wrapMode: Text.WrapAnywhere
        }
        Item { width: 1; height: 24 }
        Button {
            objectName: "notFoundHome"
            anchors.horizontalCenter: parent.horizontalCenter
            // Fixed, not translated.
            text: "⌂  Home"
            onClicked: if (placeholder.router) placeholder.router.go("/home")
        }
    }

    Text {
        objectName: "invalidLinkText"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: placeholder.kind === "invalidLink"
        text: qsTrId("router_invalid_detail_link")
        color: "#FFFFFF"
        font.pixelSize: 16
    }
}
