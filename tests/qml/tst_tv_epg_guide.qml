import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "TvEpgGuide"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    property int movedLeft: 0
    property int passedOn: 0
    readonly property string focusedName: Window.activeFocusItem ? Window.activeFocusItem.objectName : ""

    Component { id: fixtureComponent; GuideFixture {} }
    ManualClock { id: testClock }
    Component {
        id: hostComponent
        Item {
            property alias guide: guide
            width: testCase.width
            height: testCase.height
            // What the guide passes on reaches its host.
            Keys.onPressed: event => {
                testCase.passedOn++
                event.accepted = true
            }
            TvEpgGuide {
                id: guide
                anchors.fill: parent
                active: true
                moveLeftAction: () => testCase.movedLeft++
            }
        }
    }

    function init() {
        movedLeft = 0
        passedOn = 0
    }

    function makeGuide(counts, clock) {
        const fixture = createTemporaryObject(fixtureComponent, testCase, { clock: clock || null })
        if (counts)
            fixture.channelCounts = counts
        const host = createTemporaryObject(hostComponent, testCase)
        host.guide.controller = fixture.createViewModel("TvEpgGuide", { active: true }, host.guide)
        tryCompare(host.guide, "status", "ready")
        return { fixture: fixture, guide: host.guide }
    }


    function sidebarItem(guide, index) {
        return guide.sidebarList.itemAtIndex(index)
    }

    function test_sidebar_select_right_and_left_back_to_the_selected_item() {
        const g = makeGuide([2, 3]).guide
        verify(g.takeKeys())
        tryCompare(testCase, "focusedName", "guideSidebarItem1", 2000, "the selected category has the keys")
        compare(g.controller.selectedId, "cat0")

        keyClick(Qt.Key_Down)
        tryCompare(testCase, "focusedName", "guideSidebarItem2")
        keyClick(Qt.Key_Return)
        compare(g.controller.selectedId, "cat1")
        compare(focusedName, "guideSidebarItem2", "Select keeps the keys in the sidebar")
        compare(g.controller.focusPanel, "categories")

        // Focus moves up to A, then Right enters B's first row.
        keyClick(Qt.Key_Up)
        tryCompare(testCase, "focusedName", "guideSidebarItem1")
        keyClick(Qt.Key_Right)
        tryCompare(testCase, "focusedName", "guideRow0")
        compare(g.gridList.count, 3)
        keyClick(Qt.Key_Down)
        tryCompare(testCase, "focusedName", "guideRow1")

        // Left at live returns to B, the selected item.
        keyClick(Qt.Key_Left)
        tryCompare(testCase, "focusedName", "guideSidebarItem2")
        compare(g.controller.focusPanel, "categories")

        // Left from the sidebar goes to the side menu.
        keyClick(Qt.Key_Left)
        compare(movedLeft, 1)
    }

    function test_select_plays_and_back_at_live_is_passed_on() {
        const made = makeGuide([2])
        const g = made.guide
        g.takeKeys()
        tryCompare(testCase, "focusedName", "guideSidebarItem1")
        keyClick(Qt.Key_Right)
        tryCompare(testCase, "focusedName", "guideRow0")
        keyClick(Qt.Key_Down)
        tryCompare(testCase, "focusedName", "guideRow1")
        keyClick(Qt.Key_Return)
        compare(made.fixture.played, ["cat0-1|2|cat0"])

        // At live Back is the page's; from a later programme it is the grid's.
        keyClick(Qt.Key_Escape)
        compare(passedOn, 1)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(g.controller.focusedProgramIndex, 2)
        keyClick(Qt.Key_Escape)
        compare(passedOn, 1)
        compare(g.controller.focusedProgramIndex, -1)
    }

    function test_select_held_550_ms_opens_the_rows_quick_actions_and_a_short_press_plays() {
        const made = makeGuide([2], testClock)
        made.guide.takeKeys()
        tryCompare(testCase, "focusedName", "guideSidebarItem1")
        keyClick(Qt.Key_Right)
        tryCompare(testCase, "focusedName", "guideRow0")

        keyPress(Qt.Key_Select)
        testClock.advance(549)
        keyRelease(Qt.Key_Select)
        compare(made.fixture.played, ["cat0-0|2|cat0"], "released before 550 ms: plays")
        compare(made.fixture.quickActions, [])

        keyPress(Qt.Key_Select)
        testClock.advance(550)
        compare(made.fixture.quickActions, ["cat0-0|-"], "one copy: no quality change")
        keyRelease(Qt.Key_Select)
        compare(made.fixture.played.length, 1, "the release after the hold does not play")

        keyClick(Qt.Key_Down)
        tryCompare(testCase, "focusedName", "guideRow1")
        keyPress(Qt.Key_Select)
        testClock.advance(550)
        keyRelease(Qt.Key_Select)
        compare(made.fixture.quickActions, ["cat0-0|-", "cat0-1|quality"], "two copies: quality change offered")
        compare(made.fixture.played.length, 1)
    }

    function test_banner_follows_the_focused_programme() {
        const g = makeGuide([2]).guide
        g.takeKeys()
        tryCompare(testCase, "focusedName", "guideSidebarItem1")
        keyClick(Qt.Key_Right)
        tryCompare(testCase, "focusedName", "guideRow0")
        const title = findChild(g, "guideBannerTitle")
        const programme = findChild(g, "guideBannerProgramme")
        compare(title.text, "Channel cat0-0")
        verify(programme.text.startsWith("Show 0"))
        keyClick(Qt.Key_Right)
        verify(programme.text.startsWith("Show 1"), programme.text)
        compare(findChild(g, "guideBannerBadgeText").text.length, 5, "the start time, not LIVE")
        keyClick(Qt.Key_Down)
        tryCompare(testCase, "focusedName", "guideRow1")
        compare(title.text, "Channel cat0-1")
        verify(programme.text.startsWith("Show 0"))
        compare(findChild(g, "guideBannerBadgeText").text, "LIVE")
    }

    function test_delegates_stay_bounded_far_down_a_long_list() {
        const g = makeGuide([2500]).guide
        const list = g.gridList
        compare(list.count, 2500)
        list.positionViewAtIndex(2000, ListView.Center)
        tryVerify(() => list.itemAtIndex(2000) !== null)
        let built = 0
        for (let i = 0; i < list.contentItem.children.length; ++i) {
            if (list.contentItem.children[i].objectName.startsWith("guideRow"))
                built++
        }
        const inView = Math.ceil(list.height / 64)
        verify(built <= inView + 10, "built " + built + " rows for " + inView + " in view")
    }
}
