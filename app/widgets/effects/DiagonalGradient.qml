import QtQuick

// A fill from `fromColor` at the top left corner to `toColor` at the bottom
// right one.
ShaderEffect {
    property color fromColor: "transparent"
    property color toColor: "transparent"
    readonly property size area: Qt.size(width, height)
    // Resolved here: a relative address on the root would be read from the
    // page that uses this type.
    fragmentShader: Qt.resolvedUrl("diagonal_gradient.frag.qsb")
}
