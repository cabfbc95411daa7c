import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "HomeRows"
    when: windowShown
    visible: true
    width: 800
    height: 600

    function film(i, extra) {
        const base = { id: "m" + i, source_id: "s1", name: "Film " + i, stream_url: "http://127.0.0.1/" + i,
                       type: "movie", created_at: "2026-01-01T00:00:00Z" }
        return Object.assign(base, extra || {})
    }
    function films(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(film(i))
        return list
    }

    Component {
        id: rowComponent
        ContentRow { width: testCase.width; language: "en" }
    }
    Component {
        id: sheetComponent
        ComingSoonSheet { language: "en" }
    }
    Component {
        id: listsComponent
        MyListsRow { width: testCase.width }
    }
    Component {
        id: listsProbeComponent
        MyListsModelProbe {}
    }
    SignalSpy { id: liveSpy; signalName: "liveRequested" }
    SignalSpy { id: sheetSpy; signalName: "comingSoonRequested" }

    function resizeWindow(w) {
        testCase.width = w
        tryVerify(() => testCase.Window.width === w)
    }

    function makeRow(props) {
        const row = createTemporaryObject(rowComponent, testCase, props)
        verify(row)
        return row
    }

    function cardAt(row, index) {
        row.cardList.positionViewAtIndex(index, ListView.Contain)
        let item = null
        tryVerify(() => (item = row.cardList.itemAtIndex(index)) !== null)
        return item.card
    }

    function init() {
        resizeWindow(800)
        liveSpy.clear()
        sheetSpy.clear()
    }

    function test_capAndExpandInPlace_data() {
        return [
            { tag: "twenty of twenty", count: 20, shown: 20, seeAll: false },
            { tag: "twenty of twenty-one", count: 21, shown: 20, seeAll: true },
        ]
    }
    function test_capAndExpandInPlace(data) {
        const row = makeRow({ title: "Favourites", channels: films(data.count), maxCount: 20 })
        compare(row.cardList.count, data.shown)
        const seeAll = findChild(row, "sectionHeaderSeeAll")
        compare(seeAll.visible, data.seeAll)
        compare(findChild(row, "contentRowSeeAllCard").visible, false)
        if (!data.seeAll)
            return
        mouseClick(seeAll)
        compare(row.cardList.count, 21)
        compare(seeAll.visible, false)
    }

    function test_tvRowEndsInASeeAllCard() {
        resizeWindow(1400)
        const limited = makeRow({ title: "Capped", channels: films(21), maxCount: 20 })
        compare(findChild(limited, "sectionHeaderSeeAll").visible, false)
        verify(findChild(limited, "contentRowSeeAllCard").visible)
        compare(cardAt(limited, 19).isRowEnd, false)

        const open = makeRow({ title: "Open", channels: films(5) })
        compare(findChild(open, "contentRowSeeAllCard").visible, false)
        verify(cardAt(open, 4).isRowEnd)
        compare(cardAt(open, 3).isRowEnd, false)
    }

    function test_onlyTheFirstCardMovesLeft() {
        let calls = 0
        const row = makeRow({ title: "Row", channels: films(4), moveLeftAction: () => calls++ })
        compare(typeof cardAt(row, 0).moveLeftAction, "function")
        compare(cardAt(row, 1).moveLeftAction, null)
    }

    function test_aLiveCardZapsThroughTheShownLiveChannels() {
        const live = i => film(i, { id: "l" + i, type: "live", name: "Live " + i })
        const row = makeRow({ title: "Mixed", maxCount: 3,
                              channels: [live(1), film(2), live(3), live(4)] })
        liveSpy.target = row
        sheetSpy.target = row
        cardAt(row, 2).tapped()
        compare(liveSpy.count, 1)
        compare(liveSpy.signalArguments[0][1].length, 2)
        compare(liveSpy.signalArguments[0][2], "Live 3")

        const soon = makeRow({ title: "Soon", channels: [film(9, { id: "coming_soon_9" })] })
        sheetSpy.target = soon
        cardAt(soon, 0).tapped()
        compare(sheetSpy.count, 1)
    }

    function test_pressScaleSpringsBackAndTheTapStillArrives() {
        const row = makeRow({ title: "Row", channels: films(2) })
        const routes = []
        row.detailRequested.connect(route => routes.push(route))
        const card = cardAt(row, 0)
        const press = row.cardList.itemAtIndex(0)
        mousePress(card)
        tryVerify(() => press.pressed)
        mouseRelease(card)
        tryVerify(() => !press.pressed)
        tryCompare(routes, "length", 1)
        compare(routes[0], "/channel/m0")
    }

    // A row given a new list while a card holds the keys (the catalogue
    // reloaded after a sync): the very next Enter opens the same title.
    function test_aRowReloadedUnderTheKeysStillOpensOnEnter() {
        resizeWindow(1400)
        const row = makeRow({ title: "Row", channels: films(5) })
        const routes = []
        row.detailRequested.connect(route => routes.push(route))
        const focused = cardAt(row, 2)
        focused.forceActiveFocus()
        verify(focused.activeFocus)
        row.channels = films(6)
        keyClick(Qt.Key_Return)
        tryCompare(routes, "length", 1)
        compare(routes[0], "/channel/m2")
    }

    function test_comingSoonSheet_data() {
        return [
            { tag: "bare", extra: {}, poster: false, facts: false, description: false },
            { tag: "full", extra: { tmdb_poster_url: "image://missing/p.jpg", tmdb_year: 2027, tmdb_rating: 8,
                                    tmdb_overview: "Soon in cinemas." },
              poster: true, facts: true, description: true },
        ]
    }
    function test_comingSoonSheet(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase,
                                            { channel: film(1, Object.assign({ id: "coming_soon_1" }, data.extra)) })
        verify(sheet)
        sheet.open()
        tryVerify(() => sheet.opened)
        compare(findChild(sheet.contentItem, "comingSoonPoster").visible, data.poster)
        compare(findChild(sheet.contentItem, "comingSoonFacts").visible, data.facts)
        compare(findChild(sheet.contentItem, "comingSoonDescription").visible, data.description)
        verify(findChild(sheet.contentItem, "comingSoonPill").visible)
        compare(findChild(sheet.contentItem, "comingSoonTitle").text, "Film 1")
        if (data.facts)
            compare(findChild(sheet.contentItem, "comingSoonRating").text, "8.0")
        sheet.close()
    }

    function test_myListsRowSeeAllByLayout() {
        const lists = [{ id: "l 1", name: "Weekend", itemCount: 3, previewUrl: "" }]
        const row = createTemporaryObject(listsComponent, testCase, { lists: lists })
        verify(findChild(row, "sectionHeaderSeeAll").visible)
        compare(findChild(row, "myListsSeeAllCard").visible, false)
        resizeWindow(1400)
        compare(findChild(row, "sectionHeaderSeeAll").visible, false)
        verify(findChild(row, "myListsSeeAllCard").visible)
        const routes = []
        row.routeRequested.connect(route => routes.push(route))
        let card = null
        tryVerify(() => (card = row.cardList.itemAtIndex(0)) !== null)
        compare(findChild(card, "myListPreview").visible, false)
        verify(findChild(card, "myListFallback").visible)
        compare(findChild(card, "myListCount").text, "3 items")
        card.focusable.tapAction()
        compare(routes, ["/lists/l%201"])
    }

    function test_myListsRowBoundToItsModel() {
        const probe = createTemporaryObject(listsProbeComponent, testCase)
        const model = probe.make([{ id: "l 1", name: "Weekend", itemCount: 3 },
                                  { id: "l2", name: "Series", itemCount: 1 }])
        const row = createTemporaryObject(listsComponent, testCase, { model: model })
        const asked = []
        row.routeRequested.connect(route => asked.push(route))
        tryCompare(row.cardList, "count", 2)
        let card = null
        tryVerify(() => (card = row.cardList.itemAtIndex(0)) !== null)
        compare(findChild(card, "myListName").text, "Weekend")
        compare(findChild(card, "myListCount").text, "3 items")
        compare(findChild(card, "myListPreview").source.toString(), "")
        verify(findChild(card, "myListFallback").visible)

        // A preview that arrives later reaches the card.
        probe.setPreview("l 1", "http://127.0.0.1:9/l1.png")
        tryVerify(() => (card = row.cardList.itemAtIndex(0)) !== null
                  && findChild(card, "myListPreview").source.toString() === "http://127.0.0.1:9/l1.png")

        card.focusable.tapAction()
        row.seeAll()
        compare(probe.routes, ["/lists/l%201", "/lists"])
        compare(asked, [], "with a model the row routes through it")
    }
}
