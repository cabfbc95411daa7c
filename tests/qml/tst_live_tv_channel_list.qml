import QtQuick
import QtTest
import Tavix

// The live channel list overlay: rows, the current row kept in the middle,
// and the selection handed back with the row's index.
TestCase {
    id: testCase
    name: "LiveTvChannelList"
    when: windowShown
    visible: true
    width: 600
    height: 500

    Component {
        id: rowsComponent
        ListModel {}
    }

    Component {
        id: listComponent
        LiveTvChannelList {
            height: 456  // the header and exactly 5.5 rows
        }
    }

    property var chosen: []

    function makeList(count, current, extra) {
        const rows = createTemporaryObject(rowsComponent, testCase)
        for (let i = 0; i < count; ++i)
            rows.append({ number: i + 1, title: "Channel " + (i + 1), programTitle: i === 1 ? "News at Nine" : "",
                          imageUrl: (extra && extra.imageUrl) || "" })
        chosen = []
        const list = createTemporaryObject(listComponent, testCase,
                                           { channels: rows, currentIndex: current,
                                             selectAction: index => { chosen = chosen.concat([index]) } })
        verify(list)
        waitForRendering(list)
        return list
    }

    function rowsView(list) { return findChild(list, "liveTvChannelRows") }

    function test_scroll_keeps_the_current_row_in_the_middle_where_the_ends_allow() {
        const top = makeList(40, 0)
        tryCompare(rowsView(top), "contentY", rowsView(top).originY)
        const end = makeList(40, 39)
        const view = rowsView(end)
        tryCompare(view, "contentY", view.originY + view.contentHeight - view.height)
        const middle = makeList(40, 20)
        const mid = rowsView(middle)
        tryCompare(mid, "contentY", mid.originY + 20 * 72 - mid.height / 2 + 36)
        const shortList = makeList(3, 2)
        tryCompare(rowsView(shortList), "contentY", rowsView(shortList).originY)
    }

    function test_a_new_current_index_animates_to_the_middle() {
        const list = makeList(40, 0)
        const view = rowsView(list)
        list.currentIndex = 30
        const target = view.originY + 30 * 72 - view.height / 2 + 36
        verify(view.contentY < target, "not there at once")
        tryCompare(view, "contentY", target, 1000)
    }

    function test_header_counts_and_an_empty_list_has_no_rows() {
        compare(findChild(makeList(12, 0), "liveTvChannelListCount").text, "12")
        const empty = makeList(0, 0)
        compare(findChild(empty, "liveTvChannelListCount").text, "0")
        compare(rowsView(empty).count, 0)
    }

    function test_rows_without_a_loadable_picture_show_the_live_icon() {
        const list = makeList(2, 0)
        verify(findChild(list, "liveTvChannelFallbackIcon").visible)
        const broken = makeList(2, 0, { imageUrl: "file:///nonexistent/logo.png" })
        tryVerify(() => findChild(broken, "liveTvChannelFallbackIcon").visible)
        verify(!findChild(broken, "liveTvChannelLogo").visible)
    }

    function test_select_on_a_focused_row_hands_back_its_index() {
        const list = makeList(10, 2)
        tryVerify(() => findChild(list, "liveTvChannelRow2").activeFocus, 1000, "the playing row takes focus")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        tryVerify(() => findChild(list, "liveTvChannelRow4").activeFocus)
        keyClick(Qt.Key_Return)
        compare(chosen, [4])
        keyClick(Qt.Key_Select)
        compare(chosen, [4, 4])
        compare(list.currentIndex, 2, "the highlight stays until the player moves it")
        mouseClick(findChild(list, "liveTvChannelRow1"))
        compare(chosen, [4, 4, 1])
    }
}
