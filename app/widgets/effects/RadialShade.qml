import QtQuick

// An elliptic gradient over the item: `innerColor` at `center` (item
// pixels; the middle unless set), `midColor` at `midStop` of the way out,
// `outerColor` at `radii` and beyond.
ShaderEffect {
    property point center: Qt.point(width / 2, height / 2)
    property size radii: Qt.size(width / 2, height / 2)
    property real midStop: 0.5
    property color innerColor: "transparent"
    property color midColor: "transparent"
    property color outerColor: "transparent"
    readonly property size area: Qt.size(width, height)
    // Resolved here: a relative address on the root would be read from the
    // page that uses this type.
    fragmentShader: Qt.resolvedUrl("radial_shade.frag.qsb")
}
