import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "TvFocusable"
    when: windowShown
    // TestCase is invisible by default, and so would be the views under test
    // (no pointer events reach invisible items).
    visible: true
    width: 800
    height: 600

    TestKeys { id: keys }

    property int taps: 0
    property int outerKeys: 0

    Component {
        id: scene
        Item {
            property alias focusable: focusable
            property alias plain: plain
            anchors.fill: parent
            Keys.onPressed: event => { testCase.outerKeys++; event.accepted = true }
            TvFocusable {
                id: focusable
                width: 100
                height: 150
                tapAction: () => testCase.taps++
                Rectangle { width: 100; height: 150; color: "grey" }
            }
            TvFocusable {
                id: plain
                x: 200
                width: 100
                height: 150
                Rectangle { width: 100; height: 150; color: "grey" }
            }
        }
    }

    function resizeWindow(w, h) {
        testCase.width = w
        if (h !== undefined)
            testCase.height = h
        tryVerify(() => testCase.Window.width === testCase.width && testCase.Window.height === testCase.height)
    }

    function init() {
        taps = 0
        outerKeys = 0
        resizeWindow(800)
    }

    function test_activation_keys_table() {
        const s = createTemporaryObject(scene, testCase)
        s.focusable.forceActiveFocus()
        const cases = [
            { tag: "Enter", key: Qt.Key_Return, mods: Qt.NoModifier, repeat: false, taps: 1 },
            { tag: "Select", key: Qt.Key_Select, mods: Qt.NoModifier, repeat: false, taps: 1 },
            { tag: "Enter repeat", key: Qt.Key_Return, mods: Qt.NoModifier, repeat: true, taps: 0 },
            { tag: "keypad Enter", key: Qt.Key_Enter, mods: Qt.KeypadModifier, repeat: false, taps: 0 },
            { tag: "keypad Return", key: Qt.Key_Return, mods: Qt.KeypadModifier, repeat: false, taps: 0 },
            { tag: "Space", key: Qt.Key_Space, mods: Qt.NoModifier, repeat: false, taps: 0 },
        ]
        for (const c of cases) {
            taps = 0
            outerKeys = 0
            keys.send(s.focusable, c.key, c.mods, true, c.repeat)
            compare(taps, c.taps, c.tag)
            // What does not activate travels on to the enclosing handlers.
            compare(outerKeys, 1 - c.taps, c.tag + " reaches the parent")
            keys.send(s.focusable, c.key, c.mods, false, c.repeat)
        }
    }

    function test_holding_enter_taps_once() {
        const s = createTemporaryObject(scene, testCase)
        s.focusable.forceActiveFocus()
        keys.send(s.focusable, Qt.Key_Return, 0, true, false)
        for (let i = 0; i < 4; ++i) {
            keys.send(s.focusable, Qt.Key_Return, 0, false, true)
            keys.send(s.focusable, Qt.Key_Return, 0, true, true)
        }
        keys.send(s.focusable, Qt.Key_Return, 0, false, false)
        compare(taps, 1)
    }

    function test_without_tap_action_enter_travels_on_and_click_does_nothing() {
        const s = createTemporaryObject(scene, testCase)
        s.plain.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(outerKeys, 1)
        const pointer = findChild(s.plain, "tvFocusablePointer")
        verify(!pointer.enabled)
        verify(s.plain.focused, "the focus look still follows focus")
    }

    function test_key_handler_result_is_final_unless_ignored() {
        const s = createTemporaryObject(scene, testCase)
        s.focusable.forceActiveFocus()
        s.focusable.keyHandler = event => "ignored"
        keyClick(Qt.Key_Return)
        compare(taps, 1, "ignored: the tap still runs")
        s.focusable.keyHandler = event => "handled"
        keyClick(Qt.Key_Return)
        compare(taps, 1, "handled: no tap")
        compare(outerKeys, 0)
    }

    function test_click_runs_the_tap_without_taking_focus() {
        const s = createTemporaryObject(scene, testCase)
        mouseClick(s.focusable, 50, 50)
        compare(taps, 1)
        verify(!s.focusable.activeFocus)
    }

    function test_focus_look_follows_the_window_width() {
        const s = createTemporaryObject(scene, testCase)
        const scaleTarget = findChild(s.focusable, "focusScaleTarget")
        const border = findChild(s.focusable, "tvFocusBorder")
        s.focusable.forceActiveFocus()
        verify(!s.focusable.tvLayout)
        tryCompare(scaleTarget, "scale", 1.05)
        verify(!border.visible)

        resizeWindow(1300)
        tryCompare(s.focusable, "tvLayout", true)
        tryCompare(scaleTarget, "scale", 1.0)
        verify(border.visible)
        tryVerify(() => Qt.colorEqual(border.border.color, "white"))
        compare(border.border.width, 3)

        s.plain.forceActiveFocus()
        tryVerify(() => border.border.color.a === 0, 1000, "no decoration once the focus left")
    }

    Component {
        id: freeFocusScene
        FocusScope {
            property alias target: target
            property alias beside: beside
            property alias inner: inner
            anchors.fill: parent
            FocusScope {
                id: target
                width: 100
                height: 100
                Item { id: inner; focus: true; width: 10; height: 10 }
            }
            Item { id: beside; x: 200; width: 100; height: 100 }
        }
    }

    // Whoever holds the keys decides whether an element may take them:
    // the window, an ancestor, the element itself or something in it give
    // them up, a sibling keeps them.
    function test_take_free_focus_table() {
        const cases = [
            { holder: "window", taken: true },
            { holder: "ancestor", taken: true },
            { holder: "target", taken: true },
            { holder: "inside", taken: true },
            { holder: "sibling", taken: false },
        ]
        for (const c of cases) {
            const s = createTemporaryObject(freeFocusScene, testCase)
            if (c.holder === "window")
                testCase.Window.window.contentItem.forceActiveFocus()
            else if (c.holder === "ancestor")
                s.forceActiveFocus()
            else if (c.holder === "target")
                s.target.forceActiveFocus()
            else if (c.holder === "inside")
                s.inner.forceActiveFocus()
            else
                s.beside.forceActiveFocus()
            // A page the keys have left may not pull them back.
            compare(TvFocus.mayPlaceFocus(s.target), c.taken, c.holder)
            compare(TvFocus.takeFreeFocus(s.target), c.taken, c.holder)
            compare(s.target.activeFocus, c.taken, c.holder)
            compare(s.beside.activeFocus, !c.taken, c.holder)
        }
    }
}
