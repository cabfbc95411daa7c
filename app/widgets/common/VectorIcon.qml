import QtQuick
import QtQuick.Window

// A glyph from SVG path data on a 24 x 24 grid, drawn at `size` (times the
// screen's pixel ratio) by the "vector-icon" image provider: every item
// showing the same glyph in the same colour and size shares one image.
Image {
    id: root

    property string pathData: ""
    property real size: 24
    property color color: "black"
    property bool filled: false
    property real strokeWidth: 2

    readonly property int pixels: Math.max(1, Math.ceil(size * Screen.devicePixelRatio))

    width: size
    height: size
    smooth: true
    sourceSize: Qt.size(pixels, pixels)
    source: pathData === "" ? ""
        : "image://vector-icon/" + (filled ? "fill" : "stroke") + "/" + strokeWidth + "/"
          + String(color).substring(1) + "/" + encodeURIComponent(pathData)
}
