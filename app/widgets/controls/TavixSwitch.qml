import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed switch: primary track with an onPrimary thumb when on,
// surfaceHigh track with a muted thumb when off, no track outline.
Switch {
    id: control

    readonly property color trackColor: checked ? Theme.scheme.primary : Theme.extras.surfaceHigh
    readonly property color thumbColor: checked ? Theme.scheme.onPrimary : Theme.palette.muted

    font: Theme.font("bodyLarge")
    opacity: enabled ? 1 : 0.5

    indicator: Rectangle {
        objectName: "switchTrack"
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.trackColor

        Rectangle {
            objectName: "switchThumb"
            width: control.checked ? 24 : 16
            height: width
            radius: width / 2
            x: control.checked ? parent.width - width - 4 : 8
            anchors.verticalCenter: parent.verticalCenter
            color: control.thumbColor
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Theme.palette.ink
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
}
