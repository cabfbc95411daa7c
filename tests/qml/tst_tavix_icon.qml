import QtQuick
import QtTest
import Tavix

// Solid icons keep the shapes drawn inside them as holes: the selected film
// icon shows its film holes and the selected live icon its play mark, rather
// than plain filled boxes.
TestCase {
    id: testCase
    name: "TavixIcon"
    when: windowShown
    visible: true
    width: 100
    height: 100

    Component {
        id: iconComponent
        TavixIcon {
            size: 24
            color: "#ff0000"
        }
    }

    // Red on the window's white: green is high where the icon left a hole.
    function greenAt(image, x, y) {
        return image.pixel(x, y).g
    }

    function test_holes_of_solid_icons_stay_empty_data() {
        return [
            // [name, a point inside a hole, a point of the solid shape]
            { tag: "movie_filled", name: "movie_filled", hole: [6, 7], solid: [12, 12] },
            { tag: "live_tv_filled", name: "live_tv_filled", hole: [11, 13], solid: [5, 17] },
        ]
    }

    function test_holes_of_solid_icons_stay_empty(data) {
        const icon = createTemporaryObject(iconComponent, testCase, { name: data.name })
        const image = icon.children[0]
        tryVerify(() => image.status === Image.Ready)
        waitForRendering(icon)
        const shot = grabImage(icon)
        verify(greenAt(shot, data.solid[0], data.solid[1]) < 0.1, "the shape is drawn")
        verify(greenAt(shot, data.hole[0], data.hole[1]) > 0.9, "the hole stays empty")
    }
}
