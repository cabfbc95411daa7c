import QtQuick
import Tavix

// An avatar on its tile: the kids colour for a kids profile, else the
// option's colour mixed 42 % towards white.
Rectangle {
    id: tile

    property string value: ""
    property string fallbackName: ""
    property bool kids: false
    property real size: 48
    property real cornerRadius: 0.2 * size
    property string baseUrl: ""

    width: size
    height: size
    radius: cornerRadius
    color: ProfileAvatars.tileColor(value, fallbackName, kids)

    ProfileAvatarWidget {
        anchors.fill: parent
        value: tile.value
        fallbackName: tile.fallbackName
        size: tile.size
        radius: tile.cornerRadius
        baseUrl: tile.baseUrl
    }
}
