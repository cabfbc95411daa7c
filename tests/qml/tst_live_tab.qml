import QtQuick
import QtTest
import Tavix
import TavixTest

// The live tab below the TV width: the Live/Replay switch over the live
// catalogue view — the Favorites chip then one chip per category, the title
// row, and the selected category's tiles — walked by the arrows as in the app
// (the window's key handler moves the focus the tiles leave alone).
TestCase {
    id: testCase
    name: "LiveTab"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    property int backs: 0
    property int menuMoves: 0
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
    function channelsOf(index, count) {
        const channels = []
        for (let i = 0; i < count; ++i)
            channels.push(live("c" + index + "-" + i, i < count - 1 ? "Show " + index + "-" + i : ""))
        return channels
    }

    // Stands in for LiveFavoritesFeedModel.
    Component {
        id: feedModel
        QtObject {
            property string status: "list"
            property var channels: []
            property var rows: []
            property bool reorderMode: false
            property var moves: []
            property var playedIndexes: []
            function move(from, to) { moves = moves.concat([from + ">" + to]) }
            function play(index) { playedIndexes = playedIndexes.concat([index]) }
            function retry() {}
            function reload() {}
        }
    }

    // Stands in for LiveCatalogueViewModel over `counts` channels per category.
    Component {
        id: viewModelComponent
        QtObject {
            id: vm
            property var counts: []
            property string status: "ready"
            property bool contentSyncing: false
            property bool liveSyncing: false
            property var waitingTexts: ({ title: "Les chaînes live arrivent", body: "b", contentPill: "c",
                                          livePill: "Chaînes live en synchronisation" })
            property var chips: []
            property string selectedId: ""
            property int selectedIndex: 1
            readonly property bool favoritesSelected: selectedIndex === 0
            property string title: ""
            property bool reorderMode: false
            property QtObject favoritesFeed: null
            property string feedStatus: "list"
            property var channels: []
            property bool hasMore: false
            property string liveCategoryId: ""
            property bool active: false
            property var played: []
            property var swipes: []
            property int firstFrames: 0
            property int lastChipShown: -1
            property var kept: ({})
            signal categoriesChanged()
            signal selectionChanged()
            signal centreChipRequested(int index)

            function firstFrameShown() { firstFrames++ }
            function selectCategory(id) {
                for (let i = 0; i < chips.length; ++i) {
                    if (chips[i].id !== id)
                        continue
                    selectedIndex = i
                    selectedId = id
                    title = i === 0 ? "Favorite Channels" : chips[i].label
                    channels = i === 0 ? [] : channelsOf(i - 1, counts[i - 1])
                    liveCategoryId = i === 1 ? "" : id
                    if (i !== 0)
                        reorderMode = false
                    selectionChanged()
                    centreChipRequested(i)
                }
            }
            function swipe(velocity) { swipes = swipes.concat([velocity]); return false }
            function chipsShownUpTo(index) { lastChipShown = index }
            function listScrolled(remaining) {}
            function pullToRefresh() {}
            function retry() {}
            function retryPage() {}
            function play(index) { played = played.concat([selectedId + ":" + index]) }
            function scrollPositionOf(id) { return kept[id] || 0 }
            function keepScrollPosition(id, y) { const k = kept; k[id] = y; kept = k }

            Component.onCompleted: {
                const list = [{ id: "__live_favorites__", label: "Favorites", favorites: true }]
                for (let i = 0; i < counts.length; ++i)
                    list.push({ id: "cat" + i, label: "Category " + i, favorites: false })
                chips = list
                selectCategory("cat0")
            }
        }
    }

    // Stands in for the app root: the tab asks it for its view's model.
    Component {
        id: appRootComponent
        QtObject {
            property QtObject model: null
            property var asked: []
            function createViewModel(screen, arguments, owner) {
                asked = asked.concat([screen + ":" + arguments.active])
                return screen === "LiveCatalogueView" ? model : null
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
            LiveTab {
                id: liveTab
                anchors.fill: parent
                active: true
                appRoot: backHandler.appRoot
                moveLeftAction: () => testCase.menuMoves++
            }
        }
    }

    // Without a side menu action (below the TV width the shell gives none)
    // Left is left to the window: the host sees it.
    property int leftsPassedOn: 0
    Component {
        id: plainHost
        FocusScope {
            id: plain
            property alias tab: plainTab
            property QtObject appRoot: null
            width: testCase.width
            height: testCase.height
            Keys.onLeftPressed: testCase.leftsPassedOn++
            LiveTab { id: plainTab; anchors.fill: parent; active: true; appRoot: plain.appRoot }
        }
    }

    function init() {
        backs = 0
        menuMoves = 0
        leftsPassedOn = 0
    }

    function makeTab(counts) {
        const model = createTemporaryObject(viewModelComponent, testCase, { counts: counts })
        const appRoot = createTemporaryObject(appRootComponent, testCase, { model: model })
        const host = createTemporaryObject(tabHost, testCase, { appRoot: appRoot })
        const view = () => findChild(host, "liveCatalogueView")
        tryVerify(() => view() !== null && view().feed !== null && view().chipList.itemAtIndex(1) !== null)
        compare(appRoot.asked[appRoot.asked.length - 1], "LiveCatalogueView:true")
        const list = () => findChild(view().feed, "liveChannelsList")
        tryVerify(() => list() !== null && list().itemAtIndex(0) !== null)
        return { host: host, model: model, view: view(), list: list }
    }

    function chipAt(view, index) { return view.view.chipList.itemAtIndex(index) }
    function tileAt(view, index) { return view.list().itemAtIndex(index) }

    function test_structureAtDesktopWidth() {
        const view = makeTab([3, 2])
        verify(!view.host.tab.tvLayout)
        compare(findChild(view.host, "tv-epg-guide"), null)
        tryCompare(view.model, "firstFrames", 1)
        compare(findChild(view.view, "liveFeedTitle").text, "Category 0")

        // Favorites first with its star, then the categories.
        compare(view.view.chipList.count, 3)
        compare(findChild(chipAt(view, 0), "liveCategoryChipLabel").text, "Favorites")
        compare(findChild(chipAt(view, 2), "liveCategoryChipLabel").text, "Category 1")

        const first = tileAt(view, 0)
        compare(first.objectName, "liveChannelTile0")
        compare(findChild(first, "liveTileName").text, "Channel c0-0")
        compare(findChild(first, "liveTileProgramme").text, "Show 0-0")
        verify(first.model.progress > 0.2 && first.model.progress < 0.5, "ten minutes of thirty: " + first.model.progress)
        compare(findChild(tileAt(view, 2), "liveTileProgramme").text, "Live broadcast")
        compare(findChild(tileAt(view, 2), "liveTileProgress").children[0].width, 0)

        // Chips above the title, the title above the tiles.
        const below = (upper, lower) => upper.mapToItem(view.view, 0, upper.height).y <= lower.mapToItem(view.view, 0, 0).y
        verify(below(chipAt(view, 1), findChild(view.view, "liveFeedTitle")))
        verify(below(findChild(view.view, "liveFeedTitle"), first))
        verify(below(first, tileAt(view, 1)))

        // A merged category's tiles choose their copies among all sources.
        compare(first.liveCategoryId, "")
        view.model.selectCategory("cat1")
        tryVerify(() => tileAt(view, 0) !== null && tileAt(view, 0).liveCategoryId === "cat1")
        compare(findChild(view.view, "liveReorderButton"), null, "reorder belongs to the favourites")
    }

    // Keys: the chips first, Left/Right along them, Enter chooses, Down into
    // the list, Up back to the selected chip, Left at the first chip and in
    // the list to the side menu, Enter on a tile plays it.
    function test_keysWalkChipsAndList() {
        const view = makeTab([3, 2, 4])
        verify(view.host.tab.takeKeys())
        verify(chipAt(view, 1).activeFocus, "the selected chip takes the keys: " + focused)

        keyClick(Qt.Key_Right)
        verify(chipAt(view, 2).activeFocus)
        keyClick(Qt.Key_Return)
        compare(view.model.selectedId, "cat1")
        tryVerify(() => tileAt(view, 0) && findChild(tileAt(view, 0), "liveTileName").text === "Channel c1-0")

        keyClick(Qt.Key_Down)
        verify(tileAt(view, 0).activeFocus, "Down from the chips: " + focused + " " + focused.objectName)
        keyClick(Qt.Key_Down)
        verify(tileAt(view, 1).activeFocus)
        keyClick(Qt.Key_Return)
        compare(view.model.played, ["cat1:1"])
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        verify(chipAt(view, 2).activeFocus, "Up from the first tile: the selected chip")

        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        verify(chipAt(view, 0).activeFocus)
        compare(menuMoves, 0)
        keyClick(Qt.Key_Left)
        compare(menuMoves, 1, "Left at the first chip goes to the side menu")

        keyClick(Qt.Key_Up)
        verify(findChild(view.host, "liveModeLive").activeFocus, "Up from the chips: the mode switch")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(view.host.tab.mode, "replay", "Enter on Replay")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Return)
        compare(view.host.tab.mode, "live", "Enter on Live")
        // The live content is made anew: its chips again.
        tryVerify(() => view.host.tab.content !== null && view.host.tab.content.chipList.itemAtIndex(2) !== null)
        view.view = view.host.tab.content
        keyClick(Qt.Key_Down)
        verify(chipAt(view, 2).activeFocus)

        keyClick(Qt.Key_Down)
        const tile = tileAt(view, 0)
        verify(tile.activeFocus)
        keyClick(Qt.Key_Left)
        compare(menuMoves, 2, "Left in the list goes to the side menu")

        tile.forceActiveFocus()
        let asked = 0
        tile.quickActionsRequested.connect(() => asked++)
        keyClick(Qt.Key_Menu)
        compare(asked, 1)
        compare(view.model.played, ["cat1:1"], "the context-menu key plays nothing")
        keyClick(Qt.Key_Escape)
        compare(backs, 1, "Back reaches the window's handler")
    }

    // The arrows keep the focused tile in view down a long list and back.
    function test_theFocusedTileStaysInView() {
        const view = makeTab([20])
        verify(view.host.tab.takeKeys())
        keyClick(Qt.Key_Down)
        const rows = view.list()
        const inView = () => {
            const y = focused.mapToItem(rows, 0, 0).y
            return y >= -0.5 && y + focused.height <= rows.height + 0.5
        }
        for (let step = 0; step < 15; ++step) {
            keyClick(Qt.Key_Down)
            verify(inView(), "Down " + (step + 1) + ": " + focused.objectName)
        }
        verify(rows.contentY > 0)
        for (let step = 0; step < 15; ++step) {
            keyClick(Qt.Key_Up)
            verify(inView(), "Up " + (step + 1))
        }
        verify(tileAt(view, 0).activeFocus)
    }

    // The next page arrives as a longer list: the focused tile and the
    // scroll stay where they were, and Down goes on into the new channels.
    function test_aPageAddedAtTheEndKeepsTheFocusedTile() {
        const view = makeTab([30])
        verify(view.host.tab.takeKeys())
        keyClick(Qt.Key_Down)
        for (let step = 0; step < 25; ++step)
            keyClick(Qt.Key_Down)
        compare(focused.objectName, "liveChannelTile25")
        const rows = view.list()
        const scrolled = rows.contentY
        verify(scrolled > 0)
        view.model.channels = view.model.channels.concat(channelsOf(9, 30))
        tryCompare(rows, "count", 60)
        compare(focused.objectName, "liveChannelTile25")
        compare(rows.currentIndex, 25)
        compare(rows.contentY, scrolled)
        for (let step = 0; step < 6; ++step)
            keyClick(Qt.Key_Down)
        compare(focused.objectName, "liveChannelTile31")
    }

    // Tiles scrolled out of the list are used again for the rows coming in:
    // every tile the keys reach shows its own channel and programme, down to
    // the end and back up. The ring under the list turns only while the list
    // shows its end (turning out of sight, it had every frame drawn again).
    function test_tilesShowTheirOwnChannelAndTheRingTurnsOnlyInSight() {
        const view = makeTab([40])
        view.model.hasMore = true
        const rows = view.list()
        const ring = () => findChild(rows.footerItem, "liveChannelsMore")
        tryVerify(() => ring() !== null && ring().visible)
        verify(!ring().running)
        verify(view.host.tab.takeKeys())
        keyClick(Qt.Key_Down)
        const shows = index => {
            compare(focused.objectName, "liveChannelTile" + index)
            compare(findChild(focused, "liveTileName").text, "Channel c0-" + index)
            compare(findChild(focused, "liveTileProgramme").text, index < 39 ? "Show 0-" + index : "Live broadcast")
        }
        for (let index = 1; index < 40; ++index) {
            keyClick(Qt.Key_Down)
            shows(index)
        }
        verify(!ring().running)
        rows.positionViewAtEnd()
        tryVerify(() => ring().running)
        for (let index = 38; index >= 0; --index) {
            keyClick(Qt.Key_Up)
            shows(index)
        }
        tryVerify(() => !ring().running)
    }

    // The switch cross-fades the modes over 300 ms: the content leaving takes
    // no input while it fades and goes once it has faded out; the content
    // coming is made anew.
    function test_theModesCrossFade() {
        const view = makeTab([3])
        const tab = view.host.tab
        const live = findChild(tab, "liveModeContent")
        const replay = findChild(tab, "replayModeContent")
        verify(live.item !== null && live.enabled)
        verify(!replay.active)
        const firstLive = live.item

        mouseClick(findChild(tab, "liveModeReplay"))
        verify(replay.item !== null && replay.enabled)
        compare(tab.content, replay.item)
        verify(live.item !== null && !live.enabled)
        tryVerify(() => live.opacity > 0 && live.opacity < 1 && replay.opacity > 0 && replay.opacity < 1)
        tryVerify(() => !live.active, 1000)
        compare(replay.opacity, 1)

        mouseClick(findChild(tab, "liveModeLive"))
        verify(live.item !== null && live.item !== firstLive && live.enabled)
        verify(!replay.enabled)
        tryVerify(() => !replay.active, 1000)
        compare(live.opacity, 1)

        // Back before the content leaving has faded out: it is made anew.
        const secondLive = live.item
        secondLive.objectName = "secondLive"
        mouseClick(findChild(tab, "liveModeReplay"))
        tryVerify(() => live.opacity < 1)
        verify(live.item === secondLive)
        mouseClick(findChild(tab, "liveModeLive"))
        verify(live.item !== null && live.item.objectName !== "secondLive" && live.enabled)
        compare(tab.content, live.item)
        tryVerify(() => !replay.active, 1000)
        compare(live.opacity, 1)
    }

    // The same with the app's own channel values, which script cannot read:
    // a longer list of the same channels keeps the place, a longer list of
    // other channels (another category) starts at the top.
    TestChannels { id: testChannels }
    function test_theListTellsTheAppsChannelsApart() {
        const view = makeTab([30])
        view.model.channels = testChannels.live("a", 30)
        tryVerify(() => tileAt(view, 0) !== null && tileAt(view, 0).objectName === "liveChannelTile0")
        verify(view.host.tab.takeKeys())
        keyClick(Qt.Key_Down)
        for (let step = 0; step < 20; ++step)
            keyClick(Qt.Key_Down)
        compare(focused.objectName, "liveChannelTile20")
        const rows = view.list()
        const scrolled = rows.contentY
        view.model.channels = testChannels.live("a", 60)
        tryCompare(rows, "count", 60)
        compare(focused.objectName, "liveChannelTile20")
        compare(rows.contentY, scrolled)
        view.model.channels = testChannels.live("b", 90)
        tryCompare(rows, "count", 90)
        compare(rows.currentIndex, 0)
        verify(rows.contentY < scrolled)
    }

    function test_clickPlaysAndRightClickAsksForQuickActions() {
        const view = makeTab([2])
        const tile = tileAt(view, 1)
        let asked = 0
        tile.quickActionsRequested.connect(() => asked++)
        mouseClick(tile)
        compare(view.model.played, ["cat0:1"])
        mouseClick(tile, tile.width / 2, tile.height / 2, Qt.RightButton)
        compare(asked, 1)
        compare(view.model.played, ["cat0:1"])
    }

    // A quick sideways swipe over the feed reports its speed; a click on a
    // chip chooses it.
    function test_swipeAndChipClick() {
        const view = makeTab([4, 4])
        const area = findChild(view.view, "liveFeedArea")
        mouseDrag(area, area.width * 0.8, 200, -area.width * 0.5, 0, Qt.LeftButton, Qt.NoModifier, 5)
        tryVerify(() => view.model.swipes.length === 1)
        verify(view.model.swipes[0] < 0, "to the left: " + view.model.swipes[0])
        mouseClick(chipAt(view, 2))
        compare(view.model.selectedId, "cat1")
    }

    // The favourites: the Reorder button, then OK; rows with drag handles
    // that the keyboard moves with Ctrl+Up and Ctrl+Down.
    function test_favouritesReorderByKeys() {
        const view = makeTab([2])
        const feed = createTemporaryObject(feedModel, testCase, {
            channels: [live("f1"), live("f2"), live("f3")],
            rows: [{ title: "F1", logoUrl: "" }, { title: "F2", logoUrl: "" }, { title: "F3", logoUrl: "" }] })
        view.model.favoritesFeed = feed
        view.model.selectCategory("__live_favorites__")
        compare(findChild(view.view, "liveFeedTitle").text, "Favorite Channels")
        tryVerify(() => findChild(view.view, "liveReorderButton") !== null)

        verify(view.host.tab.takeKeys())
        verify(chipAt(view, 0).activeFocus)
        keyClick(Qt.Key_Down)
        verify(findChild(view.view, "liveReorderButton").activeFocus, "Down: the Reorder button")
        keyClick(Qt.Key_Return)
        verify(view.model.reorderMode)
        feed.reorderMode = true
        tryVerify(() => findChild(view.view, "liveReorderDone") !== null)
        compare(findChild(view.view, "liveReorderDone").text, "OK")

        const reorderList = findChild(view.view, "liveFavoritesReorderList")
        tryVerify(() => reorderList.visible && reorderList.count === 3)
        findChild(view.view, "liveReorderDone").forceActiveFocus()
        keyClick(Qt.Key_Down)
        verify(reorderList.activeFocus, "Down from OK: the rows")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down, Qt.ControlModifier)
        compare(feed.moves, ["1>2"])
        verify(findChild(reorderList.itemAtIndex(0), "liveFavoritesDragHandle") !== null)

        mouseClick(findChild(view.view, "liveReorderDone"))
        verify(!view.model.reorderMode)
    }

    function test_leftPassesOnWithoutASideMenu() {
        const model = createTemporaryObject(viewModelComponent, testCase, { counts: [3] })
        const appRoot = createTemporaryObject(appRootComponent, testCase, { model: model })
        const host = createTemporaryObject(plainHost, testCase, { appRoot: appRoot })
        const view = findChild(host, "liveCatalogueView")
        tryVerify(() => view.chipList.itemAtIndex(0) !== null && view.feed !== null)
        verify(host.tab.takeKeys())
        keyClick(Qt.Key_Left)
        verify(view.chipList.itemAtIndex(0).activeFocus)
        compare(leftsPassedOn, 0, "Left between chips stays in the row")
        keyClick(Qt.Key_Left)
        compare(leftsPassedOn, 1, "Left at the first chip passes on")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Down)
        tryVerify(() => findChild(view.feed, "liveChannelTile0") && findChild(view.feed, "liveChannelTile0").activeFocus)
        keyClick(Qt.Key_Left)
        compare(leftsPassedOn, 2, "Left in the list passes on")
    }

    function test_waitingCardAndEmptyState() {
        const view = makeTab([1])
        view.model.liveSyncing = true
        view.model.status = "waiting"
        tryVerify(() => findChild(view.host, "liveSyncWaiting") !== null)
        compare(findChild(view.host, "liveWaitingTitle").text, "Les chaînes live arrivent")
        verify(findChild(view.host, "liveWaitingLivePill").visible)
        verify(!findChild(view.host, "liveWaitingContentPill").visible)
        view.model.status = "empty"
        tryVerify(() => findChild(view.host, "liveCatalogueEmpty") !== null)
        verify(!view.host.tab.takeKeys())
    }
}
