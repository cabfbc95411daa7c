import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "TVBackHandler"
    when: windowShown
    // TestCase is invisible by default, and so would be the views under test
    // (no pointer events reach invisible items).
    visible: true
    width: 800
    height: 600

    property int outerKeys: 0
    property bool pageKeepsIt: false

    Component {
        id: page
        FocusScope {
            property bool stepBack: false
            function handleBack() { return stepBack }
        }
    }

    Component {
        id: scene
        Item {
            property alias handler: handler
            property alias stack: stack
            property alias dialog: dialog
            property alias escapeEater: escapeEater
            anchors.fill: parent
            // Counts the back keys that got past the handler (modifier keys
            // pressed on their own are not counted).
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
                    testCase.outerKeys++
                event.accepted = true
            }
            TVBackHandler {
                id: handler
                anchors.fill: parent
                focus: true
                navigator: stack
                StackView {
                    id: stack
                    anchors.fill: parent
                    focus: true
                    initialItem: page
                }
                Item {
                    id: escapeEater
                    Keys.onEscapePressed: event => { event.accepted = true }
                }
                Popup {
                    id: dialog
                    focus: true
                    modal: true
                    width: 200
                    height: 100
                }
            }
        }
    }

    function init() { outerKeys = 0 }

    function test_first_page_escape_does_nothing_and_is_consumed() {
        const s = createTemporaryObject(scene, testCase)
        s.stack.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(s.stack.depth, 1)
        compare(outerKeys, 0)
    }

    function test_escape_and_back_pop_pushed_pages() {
        const s = createTemporaryObject(scene, testCase)
        s.stack.push(page, {}, StackView.Immediate)
        s.stack.push(page, {}, StackView.Immediate)
        s.stack.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        tryCompare(s.stack, "depth", 2)
        keyClick(Qt.Key_Back)
        tryCompare(s.stack, "depth", 1)
        // Num Lock does not matter.
        s.stack.push(page, {}, StackView.Immediate)
        keyClick(Qt.Key_Escape, Qt.KeypadModifier)
        tryCompare(s.stack, "depth", 1)
    }

    function test_modifiers_leave_the_key_alone() {
        const s = createTemporaryObject(scene, testCase)
        s.stack.push(page, {}, StackView.Immediate)
        s.stack.forceActiveFocus()
        keyClick(Qt.Key_Escape, Qt.ControlModifier)
        compare(s.stack.depth, 2)
        compare(outerKeys, 1, "passed on")
    }

    function test_page_that_steps_back_itself_is_not_popped() {
        const s = createTemporaryObject(scene, testCase)
        const top = s.stack.push(page, { stepBack: true }, StackView.Immediate)
        s.stack.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(s.stack.depth, 2)
        top.stepBack = false
        keyClick(Qt.Key_Escape)
        tryCompare(s.stack, "depth", 1)
    }

    function test_focused_element_handling_escape_keeps_it() {
        const s = createTemporaryObject(scene, testCase)
        s.stack.push(page, {}, StackView.Immediate)
        s.escapeEater.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(s.stack.depth, 2)
    }

    function test_escape_closes_an_open_dialog_first() {
        const s = createTemporaryObject(scene, testCase)
        s.stack.push(page, {}, StackView.Immediate)
        s.dialog.open()
        tryCompare(s.dialog, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(s.dialog, "visible", false)
        compare(s.stack.depth, 2)
    }

    function test_unused_arrows_move_focus_by_direction() {
        const s = createTemporaryObject(grid, testCase)
        s.a.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(s.b.activeFocus, "right of a is b")
        keyClick(Qt.Key_Down)
        verify(s.d.activeFocus, "below b is d")
        keyClick(Qt.Key_Left)
        verify(s.c.activeFocus)
        keyClick(Qt.Key_Left)
        verify(s.c.activeFocus, "nothing further left: focus stays")
    }

    // Keys resting on a holder that is no stop (a loader the page stack gave
    // them back to): an arrow enters it at its first stop.
    function test_an_arrow_from_a_holder_enters_its_first_stop() {
        const s = createTemporaryObject(holderScene, testCase)
        s.holder.forceActiveFocus()
        verify(s.holder.activeFocus)
        keyClick(Qt.Key_Right)
        verify(s.first.activeFocus, "the arrow enters the holder at its first stop")
        keyClick(Qt.Key_Right)
        verify(s.second.activeFocus, "and then moves by direction")
    }

    Component {
        id: holderScene
        TVBackHandler {
            property alias holder: holder
            property alias first: first
            property alias second: second
            anchors.fill: parent
            FocusScope {
                id: holder
                width: 400
                height: 100
                TvFocusable { id: first; x: 0; width: 100; height: 100 }
                TvFocusable { id: second; x: 150; width: 100; height: 100 }
            }
        }
    }

    Component {
        id: grid
        TVBackHandler {
            property alias a: a
            property alias b: b
            property alias c: c
            property alias d: d
            anchors.fill: parent
            TvFocusable { id: a; x: 0; y: 0; width: 100; height: 100 }
            TvFocusable { id: b; x: 150; y: 0; width: 100; height: 100 }
            TvFocusable { id: c; x: 0; y: 150; width: 100; height: 100 }
            TvFocusable { id: d; x: 150; y: 150; width: 100; height: 100 }
        }
    }
}
