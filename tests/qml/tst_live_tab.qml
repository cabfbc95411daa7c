import QtQuick
import QtTest
import Tavix

// The live tab below the TV width: each category a titled list of live
// tiles, walked by the arrows as in the app (the window's key handler moves
// the focus the tiles leave alone).
TestCase {
    id: testCase
    name: "LiveTab"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    property int backs: 0
    readonly property Item focused: Window.activeFocusItem

    // A live channel; `programme` gives it a programme on air since ten
    // minutes, for half an hour.
    function live(id, programme) {
        const channel = { id: id, source_id: "s1", name: "Channel " + id, stream_url: "http://127.0.0.1/" + id,
                          type: "live", created_at: "2026-01-01T00:00:00Z" }
        if (programme) {
            const start = new Date(Date.now() - 600 * 1000).toISOString()
            const end = new Date(Date.now() + 1200 * 1000).toISOString()
            channel.epg = { current_program: { id: id + "-p", tvg_id: id, title: programme, start_time: start,
                                               end_time: end, source_id: "s1", created_at: start },
                            future_programs: [] }
        }
        return channel
    }
    // `count` channels with programmes, but the last without a guide.
    function category(index, count) {
        const channels = []
        for (let i = 0; i < count; ++i)
            channels.push(live("c" + index + "-" + i, i < count - 1 ? "Show " + index + "-" + i : ""))
        return { id: "cat" + index, name: "Category " + index, channelCount: count, channels: channels,
                 liveCategoryId: index === 1 ? "" : "cat" + index }
    }

    // Stands in for CatalogueListViewModel.
    Component {
        id: listModel
        QtObject {
            property string type: "live"
            property string status: "data"
            property string errorText: ""
            property var categories: []
            property var opened: []
            property var seeAllCalls: []
            property int grows: 0
            function grow() { grows++ }
            function retry() {}
            function seeAll(index) { seeAllCalls = seeAllCalls.concat([index]) }
            function open(categoryIndex, channelIndex) { opened = opened.concat([categoryIndex + ":" + channelIndex]) }
        }
    }

    // Stands in for the app root: the tab asks it for its list's model.
    Component {
        id: appRootComponent
        QtObject {
            property QtObject model: null
            property var asked: []
            function createViewModel(screen, arguments, owner) {
                asked = asked.concat([screen + ":" + arguments.type])
                return model
            }
        }
    }

    Component {
        id: tabHost
        TVBackHandler {
            id: backHandler
            property alias tab: liveTab
            property QtObject appRoot: null
            width: testCase.width
            height: testCase.height
            onBackHandled: testCase.backs++
            LiveTab { id: liveTab; anchors.fill: parent; active: true; appRoot: backHandler.appRoot }
        }
    }

    function init() {
        backs = 0
    }

    // The tab over `counts` channels per category, its first tiles built.
    function makeTab(counts) {
        const model = createTemporaryObject(listModel, testCase)
        const cats = []
        for (let i = 0; i < counts.length; ++i)
            cats.push(category(i, counts[i]))
        model.categories = cats
        const appRoot = createTemporaryObject(appRootComponent, testCase, { model: model })
        const host = createTemporaryObject(tabHost, testCase, { appRoot: appRoot })
        const list = () => findChild(host, "catalogueCategoryList")
        tryVerify(() => list() !== null && list().rowList !== null && list().rowList.itemAtIndex(0) !== null)
        compare(appRoot.asked[appRoot.asked.length - 1], "CatalogueCategoryList:live")
        return { host: host, model: model, list: list() }
    }

    function tileOf(view, categoryIndex, index) {
        const row = view.list.rowList.itemAtIndex(categoryIndex)
        return row ? row.tileAt(index) : null
    }
    function seeAllOf(view, categoryIndex) {
        return view.list.rowList.itemAtIndex(categoryIndex).seeAllButton
    }

    function test_tilesShowTheProgrammeOnAirAtDesktopWidth() {
        const view = makeTab([3, 2])
        verify(!view.host.tab.tvLayout)
        compare(findChild(view.host, "tv-epg-guide"), null)

        const first = tileOf(view, 0, 0)
        verify(first)
        compare(first.objectName, "catalogueLiveTile")
        compare(findChild(first, "liveTileName").text, "Channel c0-0")
        compare(findChild(first, "liveTileProgramme").text, "Show 0-0")
        verify(first.model.progress > 0.2 && first.model.progress < 0.5, "ten minutes of thirty: " + first.model.progress)
        compare(findChild(tileOf(view, 0, 1), "liveTileProgramme").text, "Show 0-1")
        compare(findChild(tileOf(view, 0, 2), "liveTileProgramme").text, "Live broadcast")
        compare(findChild(tileOf(view, 0, 2), "liveTileProgress").children[0].width, 0)

        // The tiles stack inside their category, under its title.
        const title = findChild(view.list.rowList.itemAtIndex(0), "catalogueRowTitle")
        compare(title.text, "Category 0")
        const below = (upper, lower) => upper.mapToItem(view.list, 0, upper.height).y <= lower.mapToItem(view.list, 0, 0).y
        verify(below(title, first))
        verify(below(first, tileOf(view, 0, 1)))
        verify(below(tileOf(view, 0, 2), view.list.rowList.itemAtIndex(1)))

        // A plain category's tiles choose their copies within it; a merged
        // one's among all sources.
        compare(first.liveCategoryId, "cat0")
        compare(tileOf(view, 1, 0).liveCategoryId, "")
    }

    // From the first tile: Down along the tiles, into the next category
    // through its See All, Up the same way back to the manage button; Enter
    // plays, the context-menu key asks for the quick actions, Back passes on.
    function test_keysWalkTheTilesAcrossCategories() {
        const view = makeTab([3, 2, 4])
        verify(view.list.takeKeys())
        verify(tileOf(view, 0, 0).activeFocus)

        const downs = [tileOf(view, 0, 1), tileOf(view, 0, 2), seeAllOf(view, 1), tileOf(view, 1, 0),
                       tileOf(view, 1, 1), seeAllOf(view, 2), tileOf(view, 2, 0)]
        for (let step = 0; step < downs.length; ++step) {
            keyClick(Qt.Key_Down)
            verify(downs[step].activeFocus, "Down " + (step + 1) + " ended at " + focused + " " + focused.objectName)
        }
        keyClick(Qt.Key_Return)
        compare(view.model.opened, ["2:0"])

        const ups = [seeAllOf(view, 2), tileOf(view, 1, 1), tileOf(view, 1, 0), seeAllOf(view, 1),
                     tileOf(view, 0, 2), tileOf(view, 0, 1), tileOf(view, 0, 0), seeAllOf(view, 0),
                     view.list.manageButton]
        for (let step = 0; step < ups.length; ++step) {
            keyClick(Qt.Key_Up)
            verify(ups[step].activeFocus, "Up " + (step + 1) + " ended at " + focused + " " + focused.objectName)
        }
        keyClick(Qt.Key_Down)
        verify(seeAllOf(view, 0).activeFocus)
        keyClick(Qt.Key_Return)
        compare(view.model.seeAllCalls, [0])

        keyClick(Qt.Key_Down)
        const tile = tileOf(view, 0, 0)
        verify(tile.activeFocus)
        let asked = 0
        tile.quickActionsRequested.connect(() => asked++)
        keyClick(Qt.Key_Menu)
        compare(asked, 1)
        compare(view.model.opened, ["2:0"], "the context-menu key plays nothing")
        keyClick(Qt.Key_Escape)
        compare(backs, 1, "Back reaches the window's handler")
        verify(tile.activeFocus)
    }

    // The arrows keep the focused tile in view, down through several
    // categories and up again.
    function test_theFocusedTileStaysInView() {
        const view = makeTab([6, 6, 6, 6])
        verify(view.list.takeKeys())
        const rows = view.list.rowList
        const inView = () => {
            const y = focused.mapToItem(rows, 0, 0).y
            return y >= -0.5 && y + focused.height <= rows.height + 0.5
        }
        for (let step = 0; step < 17; ++step) {
            keyClick(Qt.Key_Down)
            verify(inView(), "Down " + (step + 1) + ": " + focused.objectName + " at "
                   + focused.mapToItem(rows, 0, 0).y + " of " + rows.height)
        }
        verify(tileOf(view, 2, 3) && tileOf(view, 2, 3).activeFocus, focused.objectName)
        verify(rows.contentY > 0)
        for (let step = 0; step < 17; ++step) {
            keyClick(Qt.Key_Up)
            verify(inView(), "Up " + (step + 1) + ": " + focused.objectName)
        }
        verify(tileOf(view, 0, 0).activeFocus)
    }

    function test_clickPlaysAndRightClickAsksForQuickActions() {
        const view = makeTab([2])
        const tile = tileOf(view, 0, 1)
        let asked = 0
        tile.quickActionsRequested.connect(() => asked++)
        mouseClick(tile)
        compare(view.model.opened, ["0:1"])
        mouseClick(tile, tile.width / 2, tile.height / 2, Qt.RightButton)
        compare(asked, 1)
        compare(view.model.opened, ["0:1"])
    }
}
