import QtQuick
import Tavix

// One streaming platform of the strip, 160 x 80: its backdrop (else a plain
// surface) under a darkening gradient, the logo centred, the name at the
// bottom left; a primary border while it is the chosen filter. The picture
// addresses come checked from PlatformCardsModel (http or https only).
Item {
    id: root
    objectName: "platformCard"

    property var platform: ({})
    property bool selected: false

    implicitWidth: 160
    implicitHeight: 80

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: Theme.extras.surfaceRaised
        clip: true

        Image {
            id: backdrop
            objectName: "platformBackdrop"
            anchors.fill: parent
            source: root.platform.backdropUrl || ""
            sourceSize.width: 320
            sourceSize.height: 160
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            // A failed picture leaves the plain surface.
            visible: status === Image.Ready
        }

        Rectangle {
            anchors.fill: parent
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#00000000" }
                GradientStop { position: 0.4; color: "#00000000" }
                GradientStop { position: 1.0; color: "#99000000" }
            }
        }

        Image {
            objectName: "platformLogo"
            anchors.centerIn: parent
            height: 28
            width: Math.min(parent.width - 24, implicitWidth > 0 ? implicitWidth * 28 / implicitHeight : 0)
            sourceSize.height: 56
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: root.platform.logoUrl || ""
            visible: source.toString() !== "" && status === Image.Ready
        }

        Text {
            objectName: "platformName"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            text: root.platform.name || ""
            textFormat: Text.PlainText
            color: "white"
            font.pointSize: 10
            font.bold: true
            elide: Text.ElideRight
        }
    }

    Rectangle {
        objectName: "platformSelectedBorder"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 2
        border.color: Theme.scheme.primary
        visible: root.selected
    }
}
