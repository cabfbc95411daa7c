import QtQuick

// A box with rounded corners drawn by one shader: a fill (plain, or a
// diagonal gradient from `fill` at the top left to `fillEnd` at the bottom
// right), a picture over it, a shade that darkens towards the bottom edge and
// a soft shadow under it. Cards draw dozens of these in every frame; a layer
// masked to the corners costs each one two offscreen textures and a third
// pass, which software rendering pays for on every repaint.
//
// `picture` is an Image filling this item (any fill mode, centred): the
// surface paints its texture, so the image itself should not paint
// (opacity 0), and stays the one to ask for status and painted size.
Item {
    id: root

    property Image picture: null
    property real pictureOpacity: 1
    property real radius: 12
    property color fill: "transparent"
    property color fillEnd: fill
    property color shade: "transparent"
    // From the bottom edge up to where the shade has faded out.
    property real shadeHeight: 0
    // The shadow fades out across 2 × shadowBlur around the box's edge, its
    // middle shadowShift outside the edge (inside when negative), and falls
    // shadowOffset lower than the box.
    property color shadow: "transparent"
    property real shadowBlur: 16
    property real shadowShift: 0
    property real shadowOffset: 0

    ShaderEffect {
        objectName: "roundedSurfaceEffect"
        readonly property real margin: root.shadow.a > 0 ? Math.ceil(Math.max(0, root.shadowBlur + root.shadowShift)) : 0
        readonly property bool pictureShown: root.picture !== null && root.picture.status === Image.Ready

        x: -margin
        y: -margin
        width: root.width + 2 * margin
        height: root.height + 2 * margin + (margin > 0 ? Math.max(0, root.shadowOffset) : 0)

        readonly property size area: Qt.size(width, height)
        readonly property rect box: Qt.rect(margin, margin, root.width, root.height)
        readonly property real radius: root.radius
        readonly property color fillFrom: root.fill
        readonly property color fillTo: root.fillEnd
        readonly property rect pictureRect: pictureShown
            ? Qt.rect(margin + (root.width - root.picture.paintedWidth) / 2,
                      margin + (root.height - root.picture.paintedHeight) / 2,
                      Math.max(1, root.picture.paintedWidth), Math.max(1, root.picture.paintedHeight))
            : Qt.rect(0, 0, 1, 1)
        readonly property real pictureOpacity: pictureShown ? root.pictureOpacity : 0
        readonly property var source: root.picture
        readonly property color shade: root.shade
        readonly property real shadeTop: margin + root.height - root.shadeHeight
        readonly property color shadow: root.shadow
        readonly property real shadowOffset: root.shadowOffset
        readonly property real shadowBlur: Math.max(0.5, root.shadowBlur)
        readonly property real shadowShift: root.shadowShift

        fragmentShader: "rounded_surface.frag.qsb"
    }
}
