import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed slider: primary active track and thumb, surfaceHigh inactive
// track, and the primaryOverlay halo while pressed or focused.
Slider {
    id: control

    background: Item {
        implicitWidth: 200
        implicitHeight: 24
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 4

        Rectangle {
            objectName: "sliderInactiveTrack"
            anchors.fill: parent
            radius: height / 2
            color: Theme.extras.surfaceHigh
        }
        Rectangle {
            objectName: "sliderActiveTrack"
            width: control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: Theme.scheme.primary
        }
    }

    handle: Item {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        implicitWidth: 20
        implicitHeight: 20

        Rectangle {
            objectName: "sliderOverlay"
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: Theme.extras.primaryOverlay
            visible: control.pressed || control.visualFocus
        }
        Rectangle {
            objectName: "sliderThumb"
            anchors.fill: parent
            radius: width / 2
            color: Theme.scheme.primary
        }
    }
}
