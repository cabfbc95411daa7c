import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "CatalogueViews"
    when: windowShown
    visible: true
    width: 900
    height: 900

    function film(id) {
        return { id: id, source_id: "s1", name: "Film " + id, stream_url: "", type: "movie",
                 created_at: "2024-01-01T00:00:00Z", tmdb_poster_url: "file:///dev/zero" }
    }

    // Stands in for CategoryPageViewModel.
    Component {
        id: pageModel
        QtObject {
            property string title: "Drama"
            property bool isLive: false
            property string status: "loading"
            property string errorText: ""
            property var channels: []
            // The real model, fed as the view model feeds it.
            property PagedChannelModel titles: PagedChannelModel {}
            onChannelsChanged: titles.setItems(channels)
            property int total: 0
            property bool hasMore: false
            property int loadMoreCalls: 0
            property int retries: 0
            property var opened: []
            property int sortMode: 0
            property string categoryId: "c1"
            function loadMore() { loadMoreCalls++ }
            function scrollEnded(contentHeight, viewHeight, offset) {
                if (hasMore && Math.max(0, contentHeight - viewHeight - offset) < 300)
                    loadMore()
            }
            function isRowEnd(index, columns) {
                return index % columns === columns - 1 || index === channels.length - 1
            }
            function retry() { retries++ }
            function open(index) { opened = opened.concat([index]) }
        }
    }

    // Stands in for CatalogueListViewModel.
    Component {
        id: listModel
        QtObject {
            property string type: "movie"
            property string status: "data"
            property string errorText: ""
            property var categories: []
            property int grows: 0
            property var seeAllCalls: []
            function grow() { grows++ }
            function retry() {}
            function seeAll(index) { seeAllCalls = seeAllCalls.concat([index]) }
            function open(categoryIndex, channelIndex) {}
        }
    }

    // Stands in for BrowseViewModel.
    Component {
        id: browseModel
        QtObject {
            property string status: "data"
            property string title: "Drama"
            property string countText: ""
            property string backLabel: "All Categories"
            property string errorText: ""
            property string noResultsText: ""
            property var channels: []
            readonly property int count: channels.length
            property PagedChannelModel titles: PagedChannelModel {}
            onChannelsChanged: titles.setItems(channels)
            property bool hasMore: true
            property var continueWatching: []
            property string continueWatchingKey: "browse:movie"
            function channelAt(index) { return channels[index] }
            function isRowEnd(index, columns) { return index % columns === columns - 1 }
            function scrollEnded(contentHeight, viewHeight, offset) {}
            function open(index) {}
            function refresh() {}
            function back() {}
            function activateContinueWatching(index) {}
        }
    }
    Component { id: browseView; BrowseView { width: 900; height: 900 } }

    Component { id: pageScreen; CategoryPageScreen { width: 900; height: 900 } }
    Component { id: categoryList; CatalogueCategoryList { width: 900; height: 900 } }
    Component {
        id: categoryRow
        CategoryRow {
            width: 900
            title: "Narrow"
            rowKey: "category:n"
            channels: [testCase.film("n1"), testCase.film("n2"), testCase.film("n3")]
        }
    }

    function test_pageFollowsItsStates() {
        const model = createTemporaryObject(pageModel, testCase)
        const screen = createTemporaryObject(pageScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "categoryGridSkeleton") !== null)
        compare(findChild(screen, "appBarTitle").text, "Drama")

        model.status = "error"
        tryVerify(() => findChild(screen, "categoryError") !== null)

        const films = []
        for (let i = 0; i < 12; ++i)
            films.push(film("f" + i))
        model.channels = films
        model.total = 130
        model.hasMore = true
        model.status = "data"
        const grid = findChild(screen, "categoryGrid")
        tryVerify(() => grid !== null && grid.count === 12)
        tryVerify(() => findChild(screen, "categoryCount").text.indexOf("130") === 0)
        // The end in view asks for the next page.
        grid.positionViewAtEnd()
        tryVerify(() => model.loadMoreCalls > 0)
    }

    function films(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(film("f" + i))
        return list
    }

    // A page loaded again from its start (the catalogue changed) under a
    // view that stands at its end: the view does not move, so no scroll asks
    // for the next page; the page does so itself.
    function test_aPageReloadedUnderTheEndAsksForMore() {
        const model = createTemporaryObject(pageModel, testCase, { status: "data", total: 130, hasMore: true })
        model.channels = films(60)
        const screen = createTemporaryObject(pageScreen, testCase, { viewModel: model })
        const grid = findChild(screen, "categoryGrid")
        tryVerify(() => grid !== null && grid.count === 60)
        grid.positionViewAtEnd()
        tryVerify(() => model.loadMoreCalls > 0)
        // While the reload runs no more is offered, then its first page lands.
        model.hasMore = false
        model.channels = films(60)
        wait(50)
        const asked = model.loadMoreCalls
        model.hasMore = true
        tryVerify(() => model.loadMoreCalls > asked)
    }

    function test_emptyLivePage() {
        const model = createTemporaryObject(pageModel, testCase, { isLive: true, status: "data" })
        const screen = createTemporaryObject(pageScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "categoryEmptyLive") !== null)
        model.channels = [film("c1")]
        tryVerify(() => findChild(screen, "categoryLiveList") !== null)
    }

    function test_categoryRowsSeeAllAndGrow() {
        const cats = []
        for (let i = 0; i < 12; ++i)
            cats.push({ id: "c" + i, name: "Category " + i, channelCount: 2, channels: [film("a" + i), film("b" + i)] })
        const model = createTemporaryObject(listModel, testCase, { categories: cats })
        const view = createTemporaryObject(categoryList, testCase, { viewModel: model })
        const rows = findChild(view, "catalogueRows")
        tryVerify(() => rows !== null && rows.count === 12)
        const title = findChild(view, "catalogueRowTitle")
        compare(title.text, "Category 0")
        const seeAll = findChild(view, "catalogueSeeAll")
        mouseClick(seeAll)
        tryVerify(() => model.seeAllCalls.length === 1 && model.seeAllCalls[0] === 0)
        rows.positionViewAtEnd()
        tryVerify(() => model.grows > 0)
    }

    // The shell hands the keys to the first tile of the first category, and
    // a category is as tall as its tiles: the last one ends above the next
    // category's title.
    function test_categoryListTakesKeysAtItsFirstTileAndRowsHoldTheirTiles() {
        const cats = []
        for (let i = 0; i < 3; ++i)
            cats.push({ id: "c" + i, name: "Category " + i, channelCount: 2, channels: [film("a" + i), film("b" + i)] })
        const model = createTemporaryObject(listModel, testCase, { categories: cats })
        const view = createTemporaryObject(categoryList, testCase, { viewModel: model })
        const rows = findChild(view, "catalogueRows")
        tryVerify(() => rows !== null && rows.count === 3 && rows.itemAtIndex(1) !== null)
        verify(view.takeKeys())
        const first = rows.itemAtIndex(0).tileAt(0)
        verify(first.activeFocus)
        const tile = rows.itemAtIndex(0).tileAt(1)
        const tileBottom = () => tile.mapToItem(view, 0, tile.height).y
        const nextTitle = () => rows.itemAtIndex(1).mapToItem(view, 0, 0).y
        tryVerify(() => tileBottom() > 100 && tileBottom() <= nextTitle(), 1000,
                  tileBottom() + " runs into the next category at " + nextTitle())

        const empty = createTemporaryObject(categoryList, testCase, { viewModel: createTemporaryObject(listModel, testCase) })
        verify(!empty.takeKeys(), "no rows, no keys taken")
    }

    // The live list's manage button, above its categories, is in the key
    // chain: Up from the first tile reaches the first category's See All,
    // and the arrows go on from there to the button.
    function test_liveManageButtonTakesTheKeys() {
        const cats = []
        for (let i = 0; i < 2; ++i)
            cats.push({ id: "c" + i, name: "Category " + i, channelCount: 2, channels: [film("a" + i), film("b" + i)] })
        const model = createTemporaryObject(listModel, testCase, { type: "live", categories: cats })
        const view = createTemporaryObject(categoryList, testCase, { viewModel: model })
        const rows = findChild(view, "catalogueRows")
        tryVerify(() => rows !== null && rows.count === 2 && rows.itemAtIndex(0) !== null)
        const button = findChild(view, "manageCategoriesButton")
        verify(button)
        verify(button.activeFocusOnTab)
        compare(view.manageButton, button)
        verify(view.takeKeys())
        keyClick(Qt.Key_Up)
        const seeAll = rows.itemAtIndex(0).seeAllButton
        verify(seeAll.activeFocus, "Up from the first tile: " + view.Window.activeFocusItem)
        verify(TvFocus.moveFocus(seeAll, Qt.Key_Up))
        verify(button.activeFocus, "Up from See All: " + view.Window.activeFocusItem)
        verify(TvFocus.moveFocus(button, Qt.Key_Down))
        verify(!button.activeFocus)
    }

    // Outside the TV layout the last card ends the row and the title's See
    // All takes Enter.
    function test_categoryRowEndAndSeeAllByEnter() {
        const row = createTemporaryObject(categoryRow, testCase)
        let asked = 0
        row.seeAllRequested.connect(() => asked++)
        const cards = findChild(row, "categoryRowCards")
        tryVerify(() => cards.count === 3)
        verify(!findChild(row, "catalogueSeeAllCard").visible)
        const last = cards.itemAtIndex(2)
        verify(last.isRowEnd)
        verify(!cards.itemAtIndex(1).isRowEnd)
        last.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(last.activeFocus, "a right arrow on the row end goes nowhere")
        const seeAll = findChild(row, "catalogueSeeAll")
        verify(seeAll.visible)
        seeAll.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(asked, 1)
    }

    // The next page arrives as a longer list: the focused title and the
    // scroll stay where they were.
    function test_aPageAddedAtTheEndKeepsTheFocusedTitle() {
        const films = count => {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(film("f" + i))
            return list
        }
        const model = createTemporaryObject(pageModel, testCase, { status: "data", total: 120, hasMore: true })
        model.channels = films(60)
        const screen = createTemporaryObject(pageScreen, testCase, { viewModel: model })
        const grid = () => findChild(screen, "categoryGrid")
        tryVerify(() => grid() !== null && grid().itemAtIndex(0) !== null)
        grid().positionViewAtIndex(40, GridView.Contain)
        grid().itemAtIndex(40).children[0].forceActiveFocus()
        const focusedId = Window.activeFocusItem.channel.id
        compare(focusedId, "f40")
        const scrolled = grid().contentY
        verify(scrolled > 0)
        model.channels = films(120)
        tryCompare(grid(), "count", 120)
        compare(Window.activeFocusItem.channel.id, focusedId)
        compare(grid().contentY, scrolled)
    }

    function test_aBrowsePageAddedAtTheEndKeepsTheFocusedTitle() {
        const films = count => {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(film("b" + i))
            return list
        }
        const model = createTemporaryObject(browseModel, testCase)
        model.channels = films(60)
        const view = createTemporaryObject(browseView, testCase, { viewModel: model })
        tryVerify(() => view.grid !== null && view.grid.itemAtIndex(0) !== null)
        view.grid.positionViewAtIndex(40, GridView.Contain)
        view.grid.itemAtIndex(40).children[0].forceActiveFocus()
        compare(Window.activeFocusItem.channel.id, "b40")
        const scrolled = view.grid.contentY
        verify(scrolled > 0)
        model.channels = films(120)
        tryCompare(view.grid, "count", 120)
        compare(Window.activeFocusItem.channel.id, "b40")
        compare(view.grid.contentY, scrolled)
    }

    // Both grids: the same titles read again (a reload of the first page)
    // leave the focused card and the scroll where they were, and cards
    // scrolled out and back show their own titles.
    function test_gridsKeepTheirPlaceAndShowEachCardsOwnTitle_data() {
        return [
            { tag: "category page", model: pageModel, view: pageScreen, grid: "categoryGrid" },
            { tag: "browse", model: browseModel, view: browseView, grid: "browseGrid" },
        ]
    }
    function test_gridsKeepTheirPlaceAndShowEachCardsOwnTitle(data) {
        const model = createTemporaryObject(data.model, testCase, { status: "data", hasMore: false })
        model.channels = films(120)
        const view = createTemporaryObject(data.view, testCase, { viewModel: model })
        const grid = () => findChild(view, data.grid)
        tryVerify(() => grid() !== null && grid().itemAtIndex(0) !== null)
        grid().positionViewAtIndex(40, GridView.Contain)
        grid().itemAtIndex(40).children[0].forceActiveFocus()
        const scrolled = grid().contentY
        verify(scrolled > 0)

        model.channels = films(120)
        wait(50)
        compare(Window.activeFocusItem.channel.id, "f40")
        compare(grid().contentY, scrolled)
        compare(grid().count, 120)

        grid().positionViewAtEnd()
        grid().forceLayout()
        grid().positionViewAtBeginning()
        grid().forceLayout()
        for (let index = 0; index < 8; ++index) {
            const cell = grid().itemAtIndex(index)
            verify(cell !== null, "cell " + index)
            compare(cell.children[0].channel.id, "f" + index)
        }
    }

    // The loading card under a grid with more to come animates only while
    // the grid shows its end: animating out of sight, it had every frame
    // drawn again.
    function test_theLoadingCardUnderAGridAnimatesOnlyInSight_data() {
        return [
            { tag: "category page", model: pageModel, view: pageScreen, grid: "categoryGrid",
              card: "categoryLoadingMore" },
            { tag: "browse", model: browseModel, view: browseView, grid: "browseGrid", card: "browseLoadingMore" },
        ]
    }
    function test_theLoadingCardUnderAGridAnimatesOnlyInSight(data) {
        const model = createTemporaryObject(data.model, testCase, { status: "data", hasMore: true })
        model.channels = films(60)
        const view = createTemporaryObject(data.view, testCase, { viewModel: model })
        const grid = () => findChild(view, data.grid)
        tryVerify(() => grid() !== null && grid().footerItem !== null)
        const card = findChild(grid().footerItem, data.card)
        verify(card.visible)
        verify(!card.running)
        grid().positionViewAtEnd()
        tryVerify(() => card.running)
        grid().positionViewAtBeginning()
        tryVerify(() => !card.running)
    }

    function test_categorySortAndLiveTiles() {
        const model = createTemporaryObject(pageModel, testCase, { status: "data" })
        model.channels = [film("a"), film("b")]
        const screen = createTemporaryObject(pageScreen, testCase, { viewModel: model })
        tryVerify(() => findChild(screen, "categorySort_2") !== null)
        const year = findChild(screen, "categorySort_2")
        year.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(model.sortMode, 2)
        verify(year.selected)

        const live = createTemporaryObject(pageModel, testCase, { isLive: true, status: "data" })
        live.channels = [film("c1"), film("c2")]
        live.total = 2
        const liveScreen = createTemporaryObject(pageScreen, testCase, { viewModel: live })
        tryVerify(() => findChild(liveScreen, "categoryLiveTile") !== null)
        compare(findChild(liveScreen, "categoryCount").text, "2 channels")
        compare(findChild(liveScreen, "liveTileName").text, "Film c1")
    }
}
