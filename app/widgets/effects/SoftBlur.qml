import QtQuick

// A Gaussian blur of `source` (an item the caller keeps hidden) over this
// item's area. The source is drawn into a texture `downscale` times smaller,
// blurred there across and then down, and stretched back with linear
// filtering: a blur many pixels wide costs fifteen taps per pixel of the
// small texture, and no effects module.
Item {
    id: root

    property Item source: null
    // The blur's standard deviation, in item pixels.
    property real deviation: 8
    // Wide blurs lose nothing to a smaller texture; narrow ones keep detail.
    readonly property int downscale: Math.max(1, Math.min(8, Math.round(deviation / 2.5)))
    readonly property size textureSize: Qt.size(Math.max(1, Math.ceil(width / downscale)),
                                                Math.max(1, Math.ceil(height / downscale)))

    ShaderEffectSource {
        id: small
        visible: false
        width: root.textureSize.width
        height: root.textureSize.height
        sourceItem: root.source
        textureSize: root.textureSize
        smooth: true
    }

    ShaderEffect {
        id: across
        visible: false
        width: root.textureSize.width
        height: root.textureSize.height
        readonly property var source: small
        readonly property vector2d texel: Qt.vector2d(1 / width, 0)
        readonly property real sigma: root.deviation / root.downscale
        fragmentShader: "soft_blur.frag.qsb"
    }

    ShaderEffectSource {
        id: acrossTexture
        visible: false
        width: root.textureSize.width
        height: root.textureSize.height
        sourceItem: across
        textureSize: root.textureSize
        smooth: true
    }

    ShaderEffect {
        objectName: "softBlurEffect"
        anchors.fill: parent
        readonly property var source: acrossTexture
        readonly property vector2d texel: Qt.vector2d(0, 1 / root.textureSize.height)
        readonly property real sigma: root.deviation / root.downscale
        fragmentShader: "soft_blur.frag.qsb"
    }
}
