import QtQuick
import Tavix

// The product mark and name above the signed-out forms; `size` is the mark's
// height.
Row {
    id: root

    property real size: 28
    // The logo picture (103 x 122), from the resources the program ships;
    // where it is missing only the name shows.
    property url logoSource: "qrc:/tavix/brand/logo.svg"

    spacing: logo.visible ? 0.3 * size : 0

    Image {
        id: logo
        objectName: "logoImage"
        visible: root.logoSource.toString() !== "" && status !== Image.Error
        source: root.logoSource
        height: Math.round(root.size)
        width: Math.round(root.size * 0.8442622950819673)
        sourceSize.width: Math.round(2 * root.size * 0.8442622950819673)
        sourceSize.height: Math.round(2 * root.size)
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        textFormat: Text.PlainText
        text: "Tavix"
        font.family: Theme.displayFamily
        font.pixelSize: root.size
        font.weight: 600
        font.letterSpacing: -0.015 * root.size
        color: Theme.extras.textPrimary
        anchors.verticalCenter: parent.verticalCenter
    }
}
