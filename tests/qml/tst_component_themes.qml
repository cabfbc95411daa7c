import QtQuick
import QtTest
import Tavix

// The themed controls take their colours from the theme in force and from
// their own state.
TestCase {
    id: testCase
    name: "ComponentThemes"
    when: windowShown
    width: 600
    height: 400
    visible: true

    Component { id: switchComponent; TavixSwitch { text: "Auto" } }
    Component { id: chipComponent; TavixChip { text: "Films" } }
    Component { id: progressComponent; TavixProgressBar { width: 200; value: 0.25 } }

    function setMode(mode) {
        Theme.mode = mode
        Theme.finishAnimation()
    }

    function cleanup() { setMode("dark") }

    function same(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " is not " + expected)
    }

    function test_colours_data() {
        return [
            { tag: "light", mode: "light", surfaceRaised: "#E9E2D6", surfaceHigh: "#DBD2C2", surfaceHighest: "#CEC3B0" },
            { tag: "dark", mode: "dark", surfaceRaised: "#2A2724", surfaceHigh: "#34302D", surfaceHighest: "#3F3B37" },
        ]
    }

    function test_colours(data) {
        setMode(data.mode)

        const toggle = createTemporaryObject(switchComponent, testCase)
        same(findChild(toggle, "switchTrack").color, data.surfaceHigh, "track off")
        same(findChild(toggle, "switchThumb").color, Theme.palette.muted, "thumb off")
        toggle.toggle()
        same(findChild(toggle, "switchTrack").color, Theme.scheme.primary, "track on")
        same(findChild(toggle, "switchThumb").color, Theme.scheme.onPrimary, "thumb on")

        const chip = createTemporaryObject(chipComponent, testCase)
        same(findChild(chip, "chipBackground").color, data.surfaceRaised, "chip")
        chip.selected = true
        same(findChild(chip, "chipBackground").color, Theme.scheme.primary, "selected chip")
        chip.selected = false
        chip.enabled = false
        const disabled = findChild(chip, "chipBackground").color
        same(Qt.rgba(disabled.r, disabled.g, disabled.b, 1), data.surfaceRaised, "disabled chip colour")
        fuzzyCompare(disabled.a, 0.4, 0.01, "disabled chip opacity")

        const progress = createTemporaryObject(progressComponent, testCase)
        same(findChild(progress, "progressTrack").color, data.surfaceHigh, "progress track")
        fuzzyCompare(findChild(progress, "progressFill").width, progress.availableWidth * 0.25, 1)
        verify(progress.height >= 3)
    }

    Component {
        id: navigationComponent
        TavixNavigationBar {
            width: 480
            currentIndex: 1
            model: [{ label: "Home", icon: "tv" }, { label: "Films", icon: "movie" }, { label: "Live", icon: "tv" }]
        }
    }

    function test_navigation_bar_data() {
        return [
            { tag: "light", mode: "light", background: "#F4F0E9", indicator: "#DBD2C2", strong: "#1E1813", muted: "#7A6E60" },
            { tag: "dark", mode: "dark", background: "#221F1C", indicator: "#34302D", strong: "#F5EFE9", muted: "#857C75" },
        ]
    }

    function test_navigation_bar(data) {
        setMode(data.mode)
        const bar = createTemporaryObject(navigationComponent, testCase)
        compare(bar.height, 64)
        same(findChild(bar, "navigationBarBackground").color, data.background, "bar background")

        const selected = bar.destinationAt(1)
        const indicator = findChild(selected, "navigationIndicator")
        same(indicator.color, data.indicator, "indicator")
        compare(indicator.radius, 12)
        const icon = findChild(selected, "navigationIcon")
        compare(icon.size, 24)
        same(icon.color, data.strong, "selected icon")
        const label = findChild(selected, "navigationLabel")
        compare(label.text, "Films")
        same(label.color, data.strong, "selected label")
        compare(label.font.pixelSize, 11)
        compare(label.font.weight, Font.DemiBold)

        for (const index of [0, 2]) {
            const other = bar.destinationAt(index)
            compare(findChild(other, "navigationIndicator").color.a, 0, "no indicator under " + index)
            same(findChild(other, "navigationIcon").color, data.muted, "unselected icon " + index)
            const otherLabel = findChild(other, "navigationLabel")
            same(otherLabel.color, data.muted, "unselected label " + index)
            compare(otherLabel.font.pixelSize, 11)
            compare(otherLabel.font.weight, Font.Medium)
        }

        // Each destination takes an equal share of the bar.
        compare(bar.destinationAt(2).x, 320)
        compare(bar.destinationAt(2).width, 160)

        // The owner moves the selection; the look follows.
        bar.currentIndex = 2
        same(findChild(bar.destinationAt(2), "navigationIndicator").color, data.indicator, "moved indicator")
        compare(findChild(bar.destinationAt(1), "navigationIndicator").color.a, 0)
        same(findChild(bar.destinationAt(1), "navigationLabel").color, data.muted, "deselected label")
    }

    // A chip with the keys wears its focus ring, and Enter, Return and Space
    // each choose it once.
    function test_chip_keys_and_focus_ring() {
        const chip = createTemporaryObject(chipComponent, testCase)
        const chosen = createTemporaryObject(signalSpy, testCase, { target: chip, signalName: "clicked" })
        const ring = findChild(chip, "chipFocusRing")
        verify(!ring.visible)
        chip.forceActiveFocus()
        verify(ring.visible)
        same(ring.border.color, Theme.palette.ink, "focus ring")
        keyClick(Qt.Key_Return)
        compare(chosen.count, 1)
        keyClick(Qt.Key_Enter)
        compare(chosen.count, 2)
        keyClick(Qt.Key_Space)
        compare(chosen.count, 3)
    }
    Component { id: signalSpy; SignalSpy {} }

    function test_switching_the_theme_recolours_a_live_control() {
        setMode("light")
        const toggle = createTemporaryObject(switchComponent, testCase)
        same(findChild(toggle, "switchTrack").color, "#DBD2C2", "light track")
        setMode("dark")
        same(findChild(toggle, "switchTrack").color, "#34302D", "dark track")
    }
}
