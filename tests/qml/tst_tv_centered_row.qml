import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "TvCenteredRow"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    property int passedOn: 0

    // A feed of six rows of six focusable cards in a vertical list; the
    // rows are scrolled sideways by different amounts.
    Component {
        id: feedScene
        Item {
            property alias feed: feed
            anchors.fill: parent
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down || event.key === Qt.Key_Up)
                    testCase.passedOn++
                event.accepted = true
            }
            ListView {
                id: feed
                anchors.fill: parent
                model: 6
                spacing: 40
                cacheBuffer: 4000
                // The rows move the focus, not the list's current item.
                keyNavigationEnabled: false
                delegate: TvCenteredRow {
                    id: rowItem
                    required property int index
                    objectName: "row" + index
                    width: ListView.view.width
                    height: 300
                    Row {
                        x: 48 - rowItem.index * 70
                        spacing: 20
                        Repeater {
                            model: 6
                            Rectangle {
                                required property int index
                                objectName: "card" + rowItem.index + "_" + index
                                width: 180
                                height: 270
                                activeFocusOnTab: true
                                color: activeFocus ? "orange" : "grey"
                            }
                        }
                    }
                }
            }
        }
    }

    // One row of ten cards with margins on both sides, as the content rows
    // have; each card asks to be centred when it takes the focus.
    Component {
        id: marginRowScene
        ListView {
            width: 1280
            height: 300
            orientation: ListView.Horizontal
            spacing: 20
            leftMargin: 48
            rightMargin: 48
            model: 10
            delegate: Rectangle {
                required property int index
                objectName: "marginCard" + index
                width: 180
                height: 270
                activeFocusOnTab: true
                onActiveFocusChanged: if (activeFocus) TvFocus.centerTvFocusedElement(this)
            }
        }
    }

    function test_centring_a_card_keeps_the_row_within_its_margins_data() {
        // Ten cards of 180 with 20 between: 1980 wide; 48 on each side.
        return [
            { tag: "first card: the row stays at its left margin", index: 0, contentX: -48 },
            { tag: "a middle card is centred", index: 6, contentX: 6 * 200 + 90 - 640 },
            { tag: "last card: the right margin shows", index: 9, contentX: 1980 + 48 - 1280 },
        ]
    }

    function test_centring_a_card_keeps_the_row_within_its_margins(data) {
        const row = createTemporaryObject(marginRowScene, testCase)
        tryVerify(() => row.contentX === -48)
        // From a card off both ends, so every case has to move the row.
        findChild(row, "marginCard3").forceActiveFocus()
        tryVerify(() => Math.abs(row.contentX - (3 * 200 + 90 - 640)) < 0.5, 2000)
        row.positionViewAtIndex(data.index, ListView.Contain)
        tryVerify(() => findChild(row, "marginCard" + data.index) !== null)
        findChild(row, "marginCard" + data.index).forceActiveFocus()
        tryVerify(() => Math.abs(row.contentX - data.contentX) < 0.5, 2000,
                  "contentX " + row.contentX + " instead of " + data.contentX)
    }

    function card(scene, r, c) {
        return findChild(scene.feed, "card" + r + "_" + c)
    }

    function init() {
        passedOn = 0
        testCase.width = 1280
        tryVerify(() => testCase.Window.width === 1280)
    }

    function test_down_goes_to_the_card_under_the_focused_one() {
        const s = createTemporaryObject(feedScene, testCase)
        tryVerify(() => card(s, 1, 5) !== null)
        card(s, 0, 2).forceActiveFocus()
        keyClick(Qt.Key_Down)
        // Row 1 is shifted 70 px left: its third card is still the nearest.
        verify(card(s, 1, 2).activeFocus)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Up)
        verify(card(s, 1, 2).activeFocus)
        compare(passedOn, 0)
    }

    function test_entering_a_row_scrolls_it_to_the_upper_half() {
        const s = createTemporaryObject(feedScene, testCase)
        tryVerify(() => card(s, 2, 0) !== null)
        compare(s.feed.contentY, 0)
        card(s, 2, 3).forceActiveFocus()
        // Row 2 starts at 680; 300 high in 800, its centre at 35 %: its top
        // edge 130 / 800 of the free 500 px below the view's top.
        tryVerify(() => Math.abs(s.feed.contentY - (680 - 500 * 130 / 800)) < 0.5, 2000)
    }

    function test_the_last_row_passes_the_key_on() {
        const s = createTemporaryObject(feedScene, testCase)
        tryVerify(() => card(s, 5, 0) !== null)
        card(s, 5, 1).forceActiveFocus()
        keyClick(Qt.Key_Down)
        verify(card(s, 5, 1).activeFocus)
        compare(passedOn, 1)
    }

    function test_off_the_tv_layout_nothing_moves_or_scrolls() {
        testCase.width = 1000
        tryVerify(() => testCase.Window.width === 1000)
        const s = createTemporaryObject(feedScene, testCase)
        tryVerify(() => card(s, 2, 0) !== null)
        card(s, 0, 2).forceActiveFocus()
        keyClick(Qt.Key_Down)
        verify(card(s, 0, 2).activeFocus)
        compare(passedOn, 1)
        card(s, 2, 0).forceActiveFocus()
        wait(300)
        compare(s.feed.contentY, 0)
    }
}
