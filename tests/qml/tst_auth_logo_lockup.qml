import QtQuick
import QtTest
import Tavix

// The signed-out lock-up shows the app's own logo beside the product name, in
// the design display family the program ships.
TestCase {
    id: testCase
    name: "AuthLogoLockup"
    when: windowShown
    width: 300
    height: 200
    visible: true

    Component {
        id: lockupComponent
        AuthLogoLockup {}
    }

    function test_design_families_resolve() {
        compare(Theme.displayFamily, "Bricolage Grotesque")
        compare(Theme.textFamily, "Onest")
    }

    function test_logo_sizes_data() {
        return [
            { tag: "sign-in", size: 28, width: 24, height: 28, decodeWidth: 47, decodeHeight: 56, gap: 8.4 },
            { tag: "tv sign-in", size: 36, width: 30, height: 36, decodeWidth: 61, decodeHeight: 72, gap: 10.8 },
        ]
    }

    function test_logo_sizes(data) {
        const lockup = createTemporaryObject(lockupComponent, testCase, { size: data.size })
        const logo = findChild(lockup, "logoImage")
        verify(logo)
        tryCompare(logo, "status", Image.Ready)
        verify(logo.visible)
        compare(logo.width, data.width)
        compare(logo.height, data.height)
        compare(logo.sourceSize.width, data.decodeWidth)
        compare(logo.sourceSize.height, data.decodeHeight)
        fuzzyCompare(lockup.spacing, data.gap, 0.001)
    }

    function test_logo_is_drawn() {
        const lockup = createTemporaryObject(lockupComponent, testCase, { size: 56 })
        const logo = findChild(lockup, "logoImage")
        tryCompare(logo, "status", Image.Ready)
        waitForRendering(lockup)
        const shot = grabImage(lockup)
        // The tile's warm colour fills the middle of the mark.
        const c = shot.pixel(Math.round(logo.width * 0.2), Math.round(logo.height * 0.5))
        verify(c.a > 0.9 && c.r > c.b + 0.2, "tile colour " + c)
    }

    function test_missing_picture_leaves_the_name_alone() {
        ignoreWarning(new RegExp("absent\\.svg"))
        const lockup = createTemporaryObject(lockupComponent, testCase,
                                             { size: 28, logoSource: "qrc:/tavix/brand/absent.svg" })
        const logo = findChild(lockup, "logoImage")
        tryCompare(logo, "status", Image.Error)
        verify(!logo.visible)
        compare(lockup.spacing, 0)
    }
}
