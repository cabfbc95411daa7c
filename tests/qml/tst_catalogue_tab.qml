import QtQuick
import QtTest
import Tavix

TestCase {
    id: testCase
    name: "CatalogueTab"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    function film(id, name) {
        return { id: id, source_id: "s1", name: name || "Film " + id, stream_url: "", type: "movie",
                 created_at: "2024-01-01T00:00:00Z" }
    }
    function category(id, name, count) {
        const channels = []
        for (let i = 0; i < count; ++i)
            channels.push(film(id + "-" + i))
        return { kind: "category", categoryIndex: Number(id.substring(1)), categoryId: id, title: name,
                 rowKey: "category:" + id, seeAllLabel: "See all " + name, channels: channels }
    }

    // Stands in for CatalogueTabViewModel.
    Component {
        id: tabModel
        QtObject {
            property string type: "movie"
            property string language: "en"
            property string status: "data"
            property string errorText: ""
            property bool empty: false
            property string emptyTitle: ""
            property string emptySubtitle: ""
            property string emptyIcon: "movie"
            property var items: []
            readonly property int itemCount: items.length
            function itemAt(index) { return items[index] }
            property var genres: ["Drama", "Comedy"]
            property string selectedGenre: ""
            property int selectedProviderId: -1
            property bool browseMode: false
            property bool headerFocusable: true
            property int grows: 0
            property var seeAllCalls: []
            property var genreCalls: []
            function reportScrollOffset(offset) { headerFocusable = offset <= 0.5 }
            function grow() { grows++ }
            function seeAllCategory(index) { seeAllCalls = seeAllCalls.concat([index]) }
            function selectGenre(genre) { genreCalls = genreCalls.concat([genre]) }
            function openCategoryCard(categoryIndex, channelIndex) {}
            function seeAllFavorites() {}
            function refresh() {}
            function retry() {}
            function clearFilter() {}
            function openRoute(route) {}
            function openLive(channel, zapping, title) {}
            function activateContinueWatching(index) {}
        }
    }

    Component { id: tabView; CatalogueTab { width: 1280; height: 800 } }
    // The tab inside the window's key handler, whose arrows move the focus
    // between stops as in the app.
    Component {
        id: handledTabView
        TVBackHandler {
            property alias tab: handledTab
            width: 1280
            height: 800
            CatalogueTab { id: handledTab; anchors.fill: parent }
        }
    }

    function isInside(item, ancestor) {
        for (let node = item; node; node = node.parent) {
            if (node === ancestor)
                return true
        }
        return false
    }

    function makeTab(items) {
        const model = createTemporaryObject(tabModel, testCase, { items: items })
        const tab = createTemporaryObject(tabView, testCase, { viewModel: model })
        tab.forceActiveFocus()
        tryVerify(() => tab.categoryList !== null && tab.categoryList.count === items.length)
        return { model: model, tab: tab }
    }

    function rowsOf(count, cards) {
        const items = []
        for (let i = 0; i < count; ++i)
            items.push(category("c" + i, "Category " + i, cards))
        return items
    }

    function firstCardOfRow(tab, index) {
        const list = tab.categoryList
        const row = list.itemAtIndex(index)
        const cards = findChild(row, "categoryRowCards")
        return cards.itemAtIndex(0)
    }

    function test_upFromTheFirstRowEntersTheHeaderOnlyAtTheTop() {
        const scene = makeTab(rowsOf(8, 4))
        const header = findChild(scene.tab, "catalogueHeader")
        tryVerify(() => firstCardOfRow(scene.tab, 0) !== null)
        firstCardOfRow(scene.tab, 0).forceActiveFocus()
        keyClick(Qt.Key_Up)
        tryVerify(() => isInside(scene.tab.Window.activeFocusItem, header), 2000,
                  "at the top, Up reaches the genre chips")

        // Scrolled down, Up from the first row in view stays in the content.
        const list = scene.tab.categoryList
        list.contentY = list.originY + 900
        tryVerify(() => !scene.model.headerFocusable)
        const rowIndex = list.indexAt(10, list.contentY + 20)
        verify(rowIndex > 0)
        tryVerify(() => firstCardOfRow(scene.tab, rowIndex) !== null)
        const card = firstCardOfRow(scene.tab, rowIndex)
        card.forceActiveFocus()
        keyClick(Qt.Key_Up)
        wait(50)
        verify(!isInside(scene.tab.Window.activeFocusItem, header), "the header takes no focus while scrolled")

        // A row scrolled sideways counts the same, until something reports its start again.
        list.contentY = list.originY
        tryVerify(() => scene.model.headerFocusable)
        const cards = findChild(list.itemAtIndex(0), "categoryRowCards")
        cards.contentX = cards.originX + 300
        tryVerify(() => !scene.model.headerFocusable)
    }

    function test_seeAllByEnterAndTheTvRowEnd() {
        const scene = makeTab(rowsOf(2, 3))
        const row = scene.tab.categoryList.itemAtIndex(1)
        const seeAllCard = findChild(row, "catalogueSeeAllCard")
        verify(seeAllCard.visible, "on TV the row ends with a See-all card")
        verify(!findChild(row, "catalogueSeeAll").visible, "and its title has no See All button")
        seeAllCard.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(seeAllCard.activeFocus, "Right at the row's end stays")
        keyClick(Qt.Key_Return)
        compare(scene.model.seeAllCalls, [1])
    }

    // The manage button comes last; on TV Down from the last row reaches it
    // and Up goes back to that row.
    function test_theManageButtonEndsTheListWithinTheKeys() {
        const items = rowsOf(3, 2)
        items.push({ kind: "sentinel", sentinelAt: 3 })
        items.push({ kind: "manage", label: "Manage Movies Categories" })
        const scene = makeTab(items)
        const list = scene.tab.categoryList
        list.positionViewAtEnd()
        tryVerify(() => list.itemAtIndex(4) !== null && firstCardOfRow(scene.tab, 2) !== null)
        const button = findChild(list.itemAtIndex(4), "manageCategoriesButton")
        verify(button)
        compare(button.text, "Manage Movies Categories")
        verify(button.activeFocusOnTab, "the button is in the key chain")
        firstCardOfRow(scene.tab, 2).forceActiveFocus()
        keyClick(Qt.Key_Down)
        tryVerify(() => button.activeFocus, 2000, "Down from the last row: " + scene.tab.Window.activeFocusItem)
        keyClick(Qt.Key_Up)
        tryVerify(() => isInside(scene.tab.Window.activeFocusItem, list.itemAtIndex(2)), 2000,
                  "Up from the button goes back to the last row")
        // Without an app above it the button opens nothing, and keeps the keys.
        button.forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(button.activeFocus)
        verify(scene.model.grows > 0, "the sentinel before the button still asks for more")
    }

    function test_theSentinelFiresOnce() {
        const items = rowsOf(3, 2)
        items.push({ kind: "sentinel", sentinelAt: 3 })
        const scene = makeTab(items)
        tryVerify(() => scene.model.grows === 1)
        // The same list again: the sentinel stays and asks for nothing more.
        scene.model.items = items.slice()
        wait(100)
        compare(scene.model.grows, 1)
    }

    function test_outsideTextIsShownAsItIs() {
        const hostile = "<img src=x><b>Bold</b>"
        const items = [category("c0", hostile, 2)]
        items[0].channels[0].name = hostile
        const scene = makeTab(items)
        scene.model.genres = [hostile]
        const title = findChild(scene.tab, "catalogueRowTitle")
        compare(title.text, hostile)
        compare(title.textFormat, Text.PlainText)
        tryVerify(() => findChild(scene.tab, "genreChipLabel") !== null)
        const chips = findChild(scene.tab, "genreChips")
        tryVerify(() => chips.count === 2)
        const label = findChild(chips.itemAtIndex(1), "genreChipLabel")
        compare(label.text, hostile)
        compare(label.contentItem.textFormat, Text.PlainText)
    }

    function test_genreChipsChooseAndClear() {
        const scene = makeTab(rowsOf(1, 2))
        const chips = findChild(scene.tab, "genreChips")
        tryVerify(() => chips.count === 3)
        compare(findChild(chips.itemAtIndex(0), "genreChipLabel").text, "All")
        verify(chips.itemAtIndex(0).selected, "All is selected while no genre is")
        chips.itemAtIndex(1).forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(scene.model.genreCalls, ["Drama"])
        scene.model.selectedGenre = "Drama"
        keyClick(Qt.Key_Return)
        compare(scene.model.genreCalls, ["Drama", ""], "pressing the chosen genre again clears it")
        scene.model.genres = []
        tryVerify(() => !findChild(scene.tab, "genreChipsBar").visible, 2000, "no genres: no bar at all")
    }

    function focusedChannelId(tab) {
        for (let node = tab.Window.activeFocusItem; node; node = node.parent) {
            if (node.channel !== undefined && node.model && node.model.channelId !== undefined)
                return node.model.channelId
        }
        return ""
    }

    // The catalogue reloads under the viewer (a refresh after a sync, a new
    // favourite, a watched title): each row gets a new list of the same
    // titles and builds new cards. The keys stay on the same title, and go on
    // from there.
    // "away": the keys are on a page pushed over the tab while the rows
    // reload (a title's page, the player), and come back with Back.
    function test_aReloadedListKeepsTheFocusedCard_data() {
        return [
            { tag: "category row", row: 1, kind: "category", away: false },
            { tag: "favourites row", row: 0, kind: "favorites", away: false },
            { tag: "category row, keys on a page over the tab", row: 1, kind: "category", away: true },
            { tag: "favourites row, keys on a page over the tab", row: 0, kind: "favorites", away: true },
        ]
    }
    Component { id: pageOverTheTab; FocusScope { width: 10; height: 10 } }
    function test_aReloadedListKeepsTheFocusedCard(data) {
        function items() {
            const favourites = []
            for (let i = 0; i < 5; ++i)
                favourites.push(film("f-" + i))
            return [{ kind: "favorites", title: "Favorite Movies", channels: favourites, maxCount: 20,
                      seeAll: true }].concat(rowsOf(3, 5))
        }
        const model = createTemporaryObject(tabModel, testCase, { items: items() })
        const handler = createTemporaryObject(handledTabView, testCase)
        const scene = { model: model, tab: handler.tab }
        scene.tab.viewModel = model
        scene.tab.forceActiveFocus()
        tryVerify(() => scene.tab.categoryList !== null && scene.tab.categoryList.count === 4)
        tryVerify(() => scene.tab.categoryList.itemAtIndex(data.row) !== null)
        const row = scene.tab.categoryList.itemAtIndex(data.row)
        const cards = findChild(row, data.kind === "category" ? "categoryRowCards" : "contentRowCards")
        tryVerify(() => cards.itemAtIndex(0) !== null)
        const first = cards.itemAtIndex(0)
        ;(data.kind === "category" ? first : findChild(first, "contentRowCard")).forceActiveFocus()
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        const id = focusedChannelId(scene.tab)
        verify(id.endsWith("-2"), "the keys reached the third card, at " + id)

        const page = data.away ? createTemporaryObject(pageOverTheTab, testCase) : null
        if (page)
            page.forceActiveFocus()
        scene.model.items = items()
        if (page) {
            wait(50)
            // The rebuilt view hands its scope's focus to the wrapper of its
            // current card, which no key acts on, as a list view does.
            if (data.kind === "favorites") {
                const rebuilt = findChild(scene.tab.categoryList.itemAtIndex(data.row), "contentRowCards")
                tryVerify(() => rebuilt.itemAtIndex(0) !== null)
                rebuilt.itemAtIndex(0).focus = true
            }
            handler.forceActiveFocus()
        }
        tryVerify(() => focusedChannelId(scene.tab) === id, 2000,
                  "the focus stays on " + id + ", it is on " + scene.tab.Window.activeFocusItem)
        keyClick(Qt.Key_Right)
        tryVerify(() => focusedChannelId(scene.tab) === id.replace(/-2$/, "-3"), 2000,
                  "Right goes on from there, not from " + focusedChannelId(scene.tab))

        // The title gone from a shorter list: the card now at its place.
        const shorter = items()
        const index = data.row
        shorter[index].channels = shorter[index].channels.slice(0, 2)
        scene.model.items = shorter
        tryVerify(() => focusedChannelId(scene.tab) === id.replace(/-2$/, "-1"), 2000,
                  "the focus stays in the row, at its last card; it is on " + scene.tab.Window.activeFocusItem)
    }
}
