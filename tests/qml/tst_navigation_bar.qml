import QtQuick
import QtTest
import Tavix
import TavixTest

// The navigation bar by keyboard and pointer: arrows move the focus between
// destinations, Select and Enter activate on key-down only, and the bar
// leaves the selection to its owner.
TestCase {
    id: testCase
    name: "NavigationBar"
    when: windowShown
    visible: true
    width: 800
    height: 600

    TestKeys { id: keys }

    property var activations: []
    property int outerKeys: 0
    property int ownerIndex: 1

    Component {
        id: scene
        Item {
            property alias bar: bar
            anchors.fill: parent
            Keys.onPressed: event => { testCase.outerKeys++; event.accepted = true }
            TavixNavigationBar {
                id: bar
                anchors.bottom: parent.bottom
                width: parent.width
                currentIndex: 1
                model: [{ label: "Home", icon: "tv" }, { label: "Films", icon: "movie" },
                        { label: "Series", icon: "movie" }, { label: "Live", icon: "tv" }]
                onActivated: index => testCase.activations = testCase.activations.concat([index])
            }
        }
    }

    function init() {
        activations = []
        outerKeys = 0
    }

    function makeScene() {
        const s = createTemporaryObject(scene, testCase)
        verify(s)
        return s
    }

    function press(item, key, mods, repeat) {
        keys.send(item, key, mods || Qt.NoModifier, true, repeat || false)
        keys.send(item, key, mods || Qt.NoModifier, false, repeat || false)
    }

    function test_focus_enters_at_the_current_destination() {
        const s = makeScene()
        s.bar.forceActiveFocus()
        verify(s.bar.destinationAt(1).activeFocus)
    }

    function test_arrows_move_focus_without_activating() {
        const s = makeScene()
        s.bar.forceActiveFocus()
        press(s.bar, Qt.Key_Right)
        verify(s.bar.destinationAt(2).activeFocus)
        press(s.bar, Qt.Key_Right)
        verify(s.bar.destinationAt(3).activeFocus)
        press(s.bar, Qt.Key_Left)
        verify(s.bar.destinationAt(2).activeFocus)
        compare(activations, [])
        compare(outerKeys, 0)
        compare(s.bar.currentIndex, 1)
    }

    function test_arrows_past_either_end_travel_on() {
        const s = makeScene()
        s.bar.destinationAt(3).forceActiveFocus()
        press(s.bar, Qt.Key_Right)
        verify(s.bar.destinationAt(3).activeFocus)
        compare(outerKeys, 1)

        s.bar.destinationAt(0).forceActiveFocus()
        press(s.bar, Qt.Key_Left)
        verify(s.bar.destinationAt(0).activeFocus)
        compare(outerKeys, 2)

        // Up and Down are the surrounding traversal's too.
        press(s.bar, Qt.Key_Up)
        press(s.bar, Qt.Key_Down)
        compare(outerKeys, 4)
        compare(activations, [])
    }

    function test_activation_keys_data() {
        return [
            { tag: "Enter", key: Qt.Key_Return, mods: Qt.NoModifier, repeat: false, activated: [2] },
            { tag: "Select", key: Qt.Key_Select, mods: Qt.NoModifier, repeat: false, activated: [2] },
            { tag: "Enter repeat", key: Qt.Key_Return, mods: Qt.NoModifier, repeat: true, activated: [] },
            { tag: "keypad Enter", key: Qt.Key_Enter, mods: Qt.KeypadModifier, repeat: false, activated: [] },
            { tag: "Space", key: Qt.Key_Space, mods: Qt.NoModifier, repeat: false, activated: [] },
        ]
    }

    function test_activation_keys(data) {
        const s = makeScene()
        s.bar.destinationAt(2).forceActiveFocus()
        keys.send(s.bar, data.key, data.mods, true, data.repeat)
        compare(activations, data.activated, "on key-down")
        keys.send(s.bar, data.key, data.mods, false, data.repeat)
        compare(activations, data.activated, "nothing more on key-up")
        // The owner decides: the bar keeps its selection until told.
        compare(s.bar.currentIndex, 1)
    }

    function test_click_activates_and_owner_binding_survives() {
        const s = makeScene()
        ownerIndex = 1
        s.bar.currentIndex = Qt.binding(() => ownerIndex)
        mouseClick(s.bar.destinationAt(3))
        compare(activations, [3])
        ownerIndex = 3
        compare(s.bar.currentIndex, 3)
        ownerIndex = 0
        compare(s.bar.currentIndex, 0)
    }
}
