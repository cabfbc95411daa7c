import QtQuick
import QtTest
import Tavix

// The app's own effects, drawn by shaders: the offscreen run of every file
// uses Qt Quick's software renderer, which draws no shader, so these skip
// there and run again through OpenGL under a display of their own.
TestCase {
    id: testCase
    name: "ShaderEffects"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component {
        id: gradientComponent
        DiagonalGradient { width: 200; height: 100; fromColor: "#ff0000"; toColor: "#0000ff" }
    }
    Component {
        id: shadeComponent
        RadialShade {
            width: 200; height: 200
            midStop: 0.5
            innerColor: "#000000"; midColor: "#808080"; outerColor: "#ffffff"
        }
    }
    Component {
        id: blurComponent
        Item {
            width: 300; height: 200
            readonly property alias blur: blur
            Rectangle { id: canvas; anchors.fill: parent; color: "black"; visible: false
                Rectangle { x: 140; y: 90; width: 20; height: 20; color: "white" }
            }
            SoftBlur { id: blur; anchors.fill: parent; source: canvas; deviation: 12 }
        }
    }

    function init() {
        if (GraphicsInfo.api === GraphicsInfo.Software)
            skip("drawn by a shader, which the software renderer does not run")
    }

    function shotOf(item) {
        waitForRendering(item)
        return grabImage(item)
    }

    function test_diagonalGradientRunsCornerToCorner() {
        const shot = shotOf(createTemporaryObject(gradientComponent, testCase))
        const topLeft = shot.pixel(1, 1)
        const bottomRight = shot.pixel(198, 98)
        const middle = shot.pixel(100, 50)
        verify(topLeft.r > 0.9 && topLeft.b < 0.1, "red at the top left: " + topLeft)
        verify(bottomRight.b > 0.9 && bottomRight.r < 0.1, "blue at the bottom right: " + bottomRight)
        verify(Math.abs(middle.r - middle.b) < 0.1 && middle.r > 0.35, "half way in the middle: " + middle)
        // Along the other diagonal the colour changes as the distance does.
        const topRight = shot.pixel(198, 1)
        verify(topRight.b > topRight.r, "the far end of the top edge leans to blue: " + topRight)
    }

    function test_radialShadeStops() {
        const shot = shotOf(createTemporaryObject(shadeComponent, testCase, { radii: Qt.size(100, 100) }))
        verify(shot.pixel(100, 100).r < 0.05, "inner colour at the centre")
        const half = shot.pixel(150, 100).r
        verify(Math.abs(half - 0.5) < 0.06, "the middle stop half way out: " + half)
        verify(shot.pixel(1, 1).r > 0.95, "outer colour beyond the ellipse")

        const moved = shotOf(createTemporaryObject(shadeComponent, testCase,
                                                   { radii: Qt.size(100, 100), center: Qt.point(50, 100) }))
        verify(moved.pixel(50, 100).r < 0.05, "the centre moves with `center`")
    }

    function test_softBlurSpreadsAndKeepsTheMiddle() {
        const item = createTemporaryObject(blurComponent, testCase)
        const shot = shotOf(item)
        const centre = shot.pixel(150, 100).r
        const near = shot.pixel(150 + 20, 100).r
        const far = shot.pixel(150 + 80, 100).r
        const above = shot.pixel(150, 100 - 20).r
        verify(centre > near && near > far, "light falls off from the square: " + [centre, near, far])
        verify(near > 0.02, "a blur of 12 px reaches 20 px out: " + near)
        verify(far < 0.01, "and not 80 px out: " + far)
        verify(Math.abs(near - above) < 0.03, "alike across and down: " + [near, above])
        verify(centre < 0.9, "the square itself is softened: " + centre)
    }
}
