import QtQuick
import Tavix

// One avatar value in a size x size square: the drawn avatar from the avatar
// service, a small spinner while it loads, and the legacy drawing (the
// option's icon on its colour at 20 %) for a legacy value, a failed picture
// or when no avatar service is set (in a chooser cell: a person outline).
Item {
    id: avatarItem

    property string value: ""
    property string fallbackName: ""
    property real size: 48
    property real radius: -1
    property string baseUrl: ""
    // A cell of the avatar chooser: a picture that cannot be had shows a
    // neutral person outline instead of a legacy option.
    property bool chooserCell: false

    readonly property real cornerRadius: radius >= 0 ? radius : 0.2 * size
    readonly property string source: ProfileAvatars.imageSource(value, baseUrl)
    readonly property var option: ProfileAvatars.option(value, fallbackName)
    readonly property bool showPicture: source !== "" && picture.status !== Image.Error

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "avatarUnavailable"
        anchors.fill: parent
        radius: avatarItem.cornerRadius
        visible: avatarItem.chooserCell && !avatarItem.showPicture
        color: Theme.withAlpha(Theme.extras.textMuted, 0.2)
        TavixIcon {
            anchors.centerIn: parent
            name: "person_outline"
            size: 24
            color: Theme.extras.textMuted
        }
    }

    Rectangle {
        objectName: "avatarLegacy"
        anchors.fill: parent
        radius: avatarItem.cornerRadius
        visible: !avatarItem.chooserCell && !avatarItem.showPicture
        color: Theme.withAlpha(avatarItem.option.color, 0.2)
        TavixIcon {
            anchors.centerIn: parent
            name: avatarItem.option.icon
            size: avatarItem.size / 2
            color: avatarItem.option.color
        }
    }

    Rectangle {
        id: clip
        anchors.fill: parent
        radius: avatarItem.cornerRadius
        visible: avatarItem.showPicture
        color: "transparent"
        clip: true
        layer.enabled: avatarItem.showPicture && avatarItem.cornerRadius > 0
        Image {
            id: picture
            objectName: "avatarPicture"
            anchors.fill: parent
            source: avatarItem.source
            sourceSize: Qt.size(Math.ceil(avatarItem.size * Screen.devicePixelRatio),
                                Math.ceil(avatarItem.size * Screen.devicePixelRatio))
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
        }
        BusyIndicatorRing {
            anchors.centerIn: parent
            visible: picture.status === Image.Loading
        }
    }
}
