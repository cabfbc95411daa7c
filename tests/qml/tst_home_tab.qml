import QtQuick
import QtTest
import Tavix
import TavixTest

TestCase {
    id: testCase
    name: "HomeTab"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    property int movedLeft: 0
    property var quickActions: []

    Component { id: fixtureComponent; HomeTabFixture {} }
    Component {
        id: tabComponent
        HomeTab {
            width: testCase.width
            height: testCase.height
            active: true
            moveLeftAction: () => testCase.movedLeft++
            onQuickActionsRequested: channel => testCase.quickActions.push(channel)
        }
    }

    function init() {
        movedLeft = 0
        quickActions = []
    }

    function resizeWindow(w) {
        testCase.width = w
        tryVerify(() => testCase.Window.width === w)
    }

    function makeTab(fixture) {
        const tab = createTemporaryObject(tabComponent, testCase, { appRoot: fixture })
        verify(tab)
        tab.forceActiveFocus()
        return tab
    }

    function feedRow(tab, name) {
        const feed = tab.feedList
        verify(feed, "the feed shows")
        tryVerify(() => findChild(feed, "homeRow_" + name) !== null, 2000, name)
        return findChild(feed, "homeRow_" + name)
    }

    function focusedIsCard(objectName) {
        const item = testCase.Window.activeFocusItem
        return item !== null && item.objectName === objectName
    }

    function test_emptyAndWaitingViews() {
        resizeWindow(1280)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        const tab = makeTab(fixture)
        compare(tab.view, "empty")
        verify(findChild(tab, "homeEmpty"))
        fixture.addFreshSource(59)
        compare(tab.view, "waiting")
        tryVerify(() => findChild(tab, "initialSyncWaiting") !== null)
        fixture.advance(2000)
        compare(tab.view, "empty")
        fixture.fillContinueWatching(1)
        compare(tab.view, "feed")
    }

    function test_sectionsFollowTheOrderUnderTheHero() {
        resizeWindow(1280)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.fillPopular(3)
        fixture.fillContinueWatching(2)
        const tab = makeTab(fixture)
        const hero = feedRow(tab, "hero")
        const resume = feedRow(tab, "continueWatching")
        const popular = feedRow(tab, "popularMovies")
        tryVerify(() => hero.y < resume.y && resume.y < popular.y, 2000, "laid out in order")
        verify(findChild(resume, "homeContinueWatchingRow"))
        verify(findChild(popular, "homeContentRow"))
        verify(findChild(hero, "heroPeekBar").visible, "TV layout names the rows below")
        compare(tab.viewModel.tvSectionLabels, ["Continue Watching", "Popular Movies"])
    }

    function test_focusCatcherKeys() {
        resizeWindow(1280)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.fillPopular(3)
        fixture.fillContinueWatching(2)
        const tab = makeTab(fixture)
        const hero = feedRow(tab, "hero")
        const catcher = findChild(hero, "heroFocusCatcher")
        tryVerify(() => catcher.activeFocus, 2000, "the catcher takes the first focus")
        const slider = tab.viewModel.hero

        keyClick(Qt.Key_Right)
        compare(slider.currentIndex, 1)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(slider.currentIndex, 2, "the last page stays")
        verify(catcher.activeFocus)
        keyClick(Qt.Key_Up)
        verify(catcher.activeFocus, "up is consumed")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(slider.currentIndex, 0)
        compare(movedLeft, 0)
        keyClick(Qt.Key_Left)
        compare(movedLeft, 1, "left on the first page goes to the side menu")

        fixture.clearOpened()
        keyClick(Qt.Key_Return)
        compare(fixture.opened.length, 1)
        verify(fixture.opened[0].startsWith("route:"), fixture.opened[0])

        keyClick(Qt.Key_Down)
        tryVerify(() => focusedIsCard("continueWatchingCard"), 2000, "down goes into the first row")
    }

    function test_continueWatchingCardKeys() {
        resizeWindow(1280)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.fillContinueWatching(2)
        const tab = makeTab(fixture)
        const row = findChild(feedRow(tab, "continueWatching"), "homeContinueWatchingRow")
        tryVerify(() => row.cardList.itemAtIndex(1) !== null)
        const first = row.cardList.itemAtIndex(0)
        const last = row.cardList.itemAtIndex(1)
        first.forceActiveFocus()

        keyClick(Qt.Key_Return)
        compare(fixture.opened, ["resume:C1"])
        keyClick(Qt.Key_Menu)
        compare(quickActions.length, 1)
        keyClick(Qt.Key_Left)
        compare(movedLeft, 1, "left on the first card goes to the side menu")
        verify(first.activeFocus)

        keyClick(Qt.Key_Right)
        tryVerify(() => last.activeFocus, 2000, "right moves along the row")
        keyClick(Qt.Key_Right)
        verify(last.activeFocus, "right on the last card stays")
        keyClick(Qt.Key_Left)
        tryVerify(() => first.activeFocus)
        compare(movedLeft, 1, "only the first card leaves to the menu")

        mouseClick(last, 10, 10, Qt.RightButton)
        compare(quickActions.length, 2, "a secondary click asks for quick actions too")
        mouseClick(last, 10, 10)
        compare(fixture.opened, ["resume:C1", "resume:C2"])
    }

    function test_cardShowsProgressAndSubtitle() {
        resizeWindow(1280)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.fillContinueWatching(1)
        const tab = makeTab(fixture)
        const row = findChild(feedRow(tab, "continueWatching"), "homeContinueWatchingRow")
        tryVerify(() => row.cardList.itemAtIndex(0) !== null)
        const card = row.cardList.itemAtIndex(0)
        const track = findChild(card, "cwProgressTrack")
        fuzzyCompare(findChild(card, "cwProgressFill").width, track.width / 2, 1)
        verify(card.Accessible.name.startsWith("Continue Watching: Title C1"))
    }

    function test_refreshKeyAndHeroActiveFollowsTheTab() {
        resizeWindow(1280)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.fillPopular(2)
        const tab = makeTab(fixture)
        feedRow(tab, "hero")
        verify(tab.viewModel.hero.running)
        tab.active = false
        verify(!tab.viewModel.hero.running)
        tab.active = true
        fixture.advance(6000)
        compare(tab.viewModel.hero.currentIndex, 1)
        fixture.clearOpened()
        tab.forceActiveFocus()
        keyClick(Qt.Key_F5)
        compare(fixture.opened, ["refresh"])
    }

    function test_smallWindowHasDotsAndNoCatcher() {
        resizeWindow(800)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.fillPopular(3)
        const tab = makeTab(fixture)
        const hero = feedRow(tab, "hero")
        verify(findChild(hero, "heroDots").visible)
        verify(!findChild(hero, "heroFocusCatcher").visible)
        verify(!findChild(hero, "heroPeekBar").visible)
        resizeWindow(1280)
    }

    function test_myListsRowShowsPreviewsFromItsModel() {
        resizeWindow(1280)
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        fixture.fillPopular(3)
        fixture.fillLists(2)
        fixture.setListPreview("L1", "http://127.0.0.1:9/lists/L1.png")
        const tab = makeTab(fixture)
        tab.feedList.positionViewAtEnd()
        const box = feedRow(tab, "myLists")
        const row = findChild(box, "homeMyListsRow")
        verify(row)
        verify(row.model, "the row has its own model")
        tryCompare(row.cardList, "count", 2)
        let first = null
        let second = null
        tryVerify(() => (first = row.cardList.itemAtIndex(0)) !== null
                  && (second = row.cardList.itemAtIndex(1)) !== null)
        const picture = findChild(first, "myListPreview")
        compare(picture.source.toString(), "http://127.0.0.1:9/lists/L1.png")
        compare(picture.sourceSize.width, Responsive.imageMemCacheWidth(row.cardWidth, Screen.devicePixelRatio))
        compare(findChild(second, "myListPreview").source.toString(), "")
        verify(findChild(second, "myListFallback").visible)

        // A preview that changes later reaches the card too.
        fixture.setListPreview("L2", "http://127.0.0.1:9/lists/L2.png")
        tryVerify(() => (second = row.cardList.itemAtIndex(1)) !== null
                  && findChild(second, "myListPreview").source.toString() === "http://127.0.0.1:9/lists/L2.png")

        // Cards and "See All" route through the row's model.
        fixture.clearOpened()
        tryVerify(() => (first = row.cardList.itemAtIndex(0)) !== null)
        first.focusable.tapAction()
        row.seeAll()
        compare(fixture.opened, ["lists:/lists/L1", "lists:/lists"])
    }
}
